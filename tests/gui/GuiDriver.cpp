/*
 * Runs the clock program as a child process under a name of its own and examines it from outside,
 * through X11 tools, dbus-send and direct xcb requests. A ClockProcess derives its settings file,
 * lock file, window class and bus name from the name of the program it starts. launch() writes the
 * settings, starts the program and waits for its window, then for paint and the bus name. The
 * window id found on the way is kept, so waitForWindow() has to succeed before waitForPaint() can
 * look at anything. Waiting for a state of the screen or bus is polling through waitUntil().
 */
#include "GuiDriver.h"

#include "startup/InstanceAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unistd.h>

namespace maruclock::test {

namespace {

// A name that no other clock of this machine has now: the test process's id and a count.
QString uniqueProgramName()
{
    // In process 4711 the names run maruclockT4711n1, maruclockT4711n2 and so on; the atomic count
    // keeps them apart even when objects are made on several threads.
    static std::atomic<int> count{0};
    return QStringLiteral("maruclockT%1n%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

} // namespace

ClockProcess::ClockProcess()
{
    m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The kernel names a hard link's process by the link, so it is a clock of its
    // own; beside the binary, it finds the build's translations as the binary does.
    m_Link = QFileInfo(binary()).dir().filePath(uniqueProgramName());
    // A hard link cannot cross file systems, one more reason to put it in the binary's own folder.
    // Failure only warns, and m_Program is set to the link's path all the same.
    if (::link(binary().toLocal8Bit().constData(), m_Link.toLocal8Bit().constData()) != 0)
        qWarning("no link %s to the program: %s", qPrintable(m_Link), std::strerror(errno));
    m_Program = m_Link;
}

ClockProcess::~ClockProcess()
{
    // A killed clock cannot tidy up after itself, so its end is awaited before the lock file is
    // removed here. That happens only while m_Program is still the link, because lockPath()
    // follows m_Program and would otherwise name another program's lock.
    if (running()) {
        m_Process.kill();
        m_Process.waitForFinished(5000);
    }
    // The name is not used again, and no clock holds its lock now.
    if (m_Program == m_Link)
        QFile::remove(lockPath());
    QFile::remove(m_Link);
}

QString ClockProcess::name() const
{
    // Taken from m_Program, not m_Link, so settings, lock, window class and bus name follow the
    // program that is really run.
    return QFileInfo(m_Program).fileName();
}

QString ClockProcess::lockPath() const
{
    // As the program finds it: the login's runtime folder when there is one.
    const QString uid = QString::number(::getuid());
    // For user 1000 this gives /run/user/1000/NAME.lock, or /tmp/maruclock-1000/NAME.lock when the
    // runtime folder does not exist.
    const QString runtime = QStringLiteral("/run/user/") + uid;
    const QString folder = QFileInfo(runtime).isDir() ? runtime : QStringLiteral("/tmp/maruclock-") + uid;
    return folder + QLatin1Char('/') + name() + QStringLiteral(".lock");
}

void ClockProcess::shareFoldersWith(const ClockProcess& other)
{
    // Only the folder is shared: the .ini files still differ by program name. The path is read
    // whenever settings are written or an environment is built, so call this before either; a
    // running clock keeps the folder it was started with.
    m_ConfigPath = other.m_ConfigPath;
}

QString ClockProcess::binary()
{
    return QString::fromLocal8Bit(std::getenv("MARUCLOCK_BINARY"));
}

QString ClockProcess::settingsPath() const
{
    // The folder is the one environment() passes as XDG_CONFIG_HOME, so both must keep using
    // m_ConfigPath.
    return m_ConfigPath + QLatin1Char('/') + name() + QStringLiteral(".ini");
}

void ClockProcess::writeSettings(const QString& text) const
{
    QFile file(settingsPath());
    // WriteOnly truncates, so the text replaces earlier settings whole. The file is closed on
    // return, before launch() starts the program that reads it.
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
}

QString ClockProcess::readSettings() const
{
    QFile file(settingsPath());
    // Settings that do not exist yet read as an empty string.
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

QProcessEnvironment ClockProcess::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_ConfigPath);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The described Japanese texts, whatever the desktop's language; a test asks for
    // another with an LC_ALL of its own.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // LANGUAGE can outrank LC_ALL when a program picks its texts, so one inherited from the
    // desktop must go.
    env.remove(QStringLiteral("LANGUAGE"));
    return env;
}

namespace {

void addEntries(QProcessEnvironment& env, const QStringList& entries)
{
    for (const QString& entry : entries) {
        // Split at the first equals sign only, as values may hold more: "ASAN_OPTIONS=a=1" sets
        // ASAN_OPTIONS to "a=1". An entry replaces a variable of the same name, so callers add
        // theirs after environment().
        const auto equals = entry.indexOf(QLatin1Char('='));
        env.insert(entry.left(equals), entry.mid(equals + 1));
    }
}

} // namespace

void ClockProcess::start(const QStringList& extraEnvironment, const QStringList& arguments)
{
    QProcessEnvironment env = environment();
    addEntries(env, extraEnvironment);
    m_Process.setProcessEnvironment(env);
    m_Process.start(m_Program, arguments);
    // This waits for the process to exist, not for its window; waitForWindow() does that.
    m_Process.waitForStarted();
}

ClockProcess::CopyRun ClockProcess::runCopy(
    const QStringList& arguments, const QStringList& extraEnvironment, int timeoutMs) const
{
    // Built afresh, so extras once given to start() do not reach the copy unless they are passed
    // here too. m_Process is not touched, and the clock under test may be running meanwhile.
    QProcessEnvironment env = environment();
    addEntries(env, extraEnvironment);
    QProcess copy;
    copy.setProcessEnvironment(env);
    copy.start(m_Program, arguments);
    CopyRun run;
    // A copy that hangs, crashes or cannot start leaves run.status as CopyRun initialises it.
    // After the kill a second wait collects the process, and what it wrote until then is still
    // returned.
    if (!copy.waitForFinished(timeoutMs)) {
        copy.kill();
        copy.waitForFinished();
    } else if (copy.exitStatus() == QProcess::NormalExit) {
        run.status = copy.exitCode();
    }
    run.out = QString::fromLocal8Bit(copy.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(copy.readAllStandardError());
    return run;
}

void ClockProcess::setErrorFile(const QString& path)
{
    // Has to come before start(), since QProcess sets up the channels when it starts the program.
    // Errors then go to the file and no longer to the test's own error output.
    m_Process.setProcessChannelMode(QProcess::SeparateChannels);
    m_Process.setStandardErrorFile(path);
}

std::optional<QRect> ClockProcess::launch(const QString& settings, const QStringList& extraEnvironment)
{
    writeSettings(settings);
    start(extraEnvironment);
    // This call stores m_WindowId, which waitForPaint() needs. Without a window the result is
    // empty; a missing face or bus name is only a warning, and the geometry is still returned.
    const auto window = waitForWindow();
    // What the tests go on from: a face to look at and click on, and a clock that a
    // second start finds (a plain one looks only once).
    if (window && !waitForPaint())
        qWarning("the clock window %s shows no face", qPrintable(m_WindowId));
    if (window && !waitForBusName(10'000))
        qWarning("the clock has no name on its session bus");
    return window;
}

bool ClockProcess::waitForPaint(int timeoutMs)
{
    return waitUntil([&] { return painted(m_WindowId); }, timeoutMs);
}

bool ClockProcess::waitForBusName(int timeoutMs)
{
    // Without an address the program's bus library looks for the desktop's bus on its
    // own, where this process does not follow it.
    const QProcessEnvironment env = m_Process.processEnvironment();
    // The environment is the one start() set, extras included, so the question goes to the same
    // bus the clock uses.
    if (env.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        return true;
    const QString service = QString::fromStdString(busServiceName(name().toStdString()));
    return waitUntil([&] {
        QProcess ask;
        ask.setProcessEnvironment(env);
        ask.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
            QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + service});
        const bool answered = ask.waitForFinished(5000) && ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0;
        // Polling goes on only while the bus clearly says no. If dbus-send is absent, fails or
        // takes over 5 seconds, the wait ends as a success, so that a machine without the tool
        // does not lose the whole timeout.
        return !answered || ask.readAllStandardOutput().contains("true");
    }, timeoutMs);
}

std::optional<int> ClockProcess::runSecondCopy(int timeoutMs) const
{
    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(m_Program, {});
    if (!second.waitForFinished(timeoutMs)) {
        second.kill();
        second.waitForFinished();
        // Empty means no exit code to compare: the copy was still running at the timeout, or it
        // crashed.
        return std::nullopt;
    }
    return second.exitStatus() == QProcess::NormalExit ? std::optional(second.exitCode()) : std::nullopt;
}

std::optional<QRect> ClockProcess::waitForWindow(int timeoutMs)
{
    const QString pid = QString::number(m_Process.processId());
    QString id;
    waitUntil([&] {
        // xdotool prints one id a line; with several visible windows the first is taken.
        id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid,
            QStringLiteral("--class"), name()}).section(QLatin1Char('\n'), 0, 0);
        return !id.isEmpty();
    }, timeoutMs);
    if (id.isEmpty()) {
        // A missing window is hard to explain afterwards, so the program's state and the server's
        // whole window tree go to the log at once.
        qWarning("no clock window: the program %s", running() ? "is still running"
            : qPrintable(QStringLiteral("ended with status %1").arg(m_Process.exitCode())));
        QProcess tree;
        tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        tree.waitForFinished(5000);
        qWarning("%s", tree.readAllStandardOutput().constData());
        return std::nullopt;
    }
    // Set only on success: after a failed wait the id of an earlier window stays.
    m_WindowId = id;
    return geometryOf(id);
}

QRect ClockProcess::windowWhen(const std::function<bool(const QRect&)>& looksRight, int timeoutMs)
{
    QRect window;
    waitUntil([&] {
        // The inner wait has the full timeout too, so with 5000 ms a window that vanishes late can
        // stretch the call to nearly 10 seconds. No window is passed to looksRight as a null
        // rectangle. The last geometry is returned even if it never looked right, so the caller
        // has to check it.
        window = waitForWindow(timeoutMs).value_or(QRect());
        return looksRight(window);
    }, timeoutMs);
    return window;
}

void ClockProcess::terminate()
{
    // Sends SIGTERM, which the program can handle, while kill() sends SIGKILL, which it cannot.
    // Neither waits; follow with waitForExit().
    m_Process.terminate();
}

void ClockProcess::kill()
{
    m_Process.kill();
}

std::optional<int> ClockProcess::waitForExit(int timeoutMs)
{
    // waitForFinished() also returns false for a process that had already ended, hence the look at
    // running(). Empty means still running, -1 means crashed, anything else is the exit code.
    if (!m_Process.waitForFinished(timeoutMs) && running())
        return std::nullopt;
    return m_Process.exitStatus() == QProcess::NormalExit ? std::optional(m_Process.exitCode()) : std::optional(-1);
}

QString fakeTimeLibrary()
{
    return QStringLiteral(MARUCLOCK_FAKETIME_LIBRARY);
}

QStringList fakeTimeEnvironment(const QString& fakeTime, FakeClocks clocks)
{
    // The entry will replace the inherited variable, so its options are carried over:
    // "detect_leaks=0" becomes "detect_leaks=0:verify_asan_link_order=0". Without the added option
    // a sanitized program refuses to start when another library is preloaded ahead of the
    // sanitizer's.
    QString sanitizer = QString::fromLocal8Bit(qgetenv("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
        sanitizer += QLatin1Char(':');
    QStringList environment{QStringLiteral("LD_PRELOAD=") + fakeTimeLibrary(),
        QStringLiteral("FAKETIME=") + fakeTime,
        QStringLiteral("ASAN_OPTIONS=") + sanitizer + QStringLiteral("verify_asan_link_order=0")};
    // The monotonic clock then stays real, so timers and timeouts based on it keep their true
    // length while the time of day is faked.
    if (clocks == FakeClocks::WallOnly)
        environment << QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC=1");
    return environment;
}

QRect geometryOf(const QString& windowId)
{
    // The lines may come in any order, as moving keeps the size and resizing keeps the corner:
    // X=100 then WIDTH=200 gives left 100 and right 299. No output leaves the rectangle null.
    QRect geometry;
    const QString shell = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QLatin1String("X=")))
            geometry.moveLeft(value);
        else if (line.startsWith(QLatin1String("Y=")))
            geometry.moveTop(value);
        else if (line.startsWith(QLatin1String("WIDTH=")))
            geometry.setWidth(value);
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            geometry.setHeight(value);
    }
    return geometry;
}

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10'000);
    // A failed or timed-out call is not told apart from a search that found nothing: callers see
    // whatever was printed, often an empty string.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QStringList visibleWindowIds(const ClockProcess& process)
{
    // Searched by process alone, xdotool also lists windows of others.
    const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
        QString::number(process.processId()), QString()});
    // xprop prints the class in quotes. With them in the pattern, maruclockT4711n1 does not match
    // the window of maruclockT4711n12.
    const QString windowClass = QLatin1Char('"') + process.name() + QLatin1Char('"');
    QStringList own;
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_CLASS")});
        xprop.waitForFinished(5000);
        if (QString::fromLocal8Bit(xprop.readAllStandardOutput()).contains(windowClass))
            own << id;
    }
    return own;
}

int visibleWindows(const ClockProcess& process)
{
    return static_cast<int>(visibleWindowIds(process).size());
}

QImage screenshot()
{
    QProcess process;
    process.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    process.waitForFinished(10'000);
    QImage image;
    image.loadFromData(process.readAllStandardOutput(), "PNG");
    // One fixed format lets tests compare pixels without regard to the PNG's own. If import fails,
    // the image is null.
    return image.convertToFormat(QImage::Format_RGB32);
}

bool waitUntil(const std::function<bool()>& predicate, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The predicate is tried before the clock is looked at, so it runs at least once even with a
    // timeout of 0. With 100 ms and an instant predicate the tries fall at about 0, 50, 100 and
    // 150 ms. A slow predicate is not interrupted and can overrun the limit.
    while (!predicate()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QImage screenWhen(const std::function<bool(const QImage&)>& looksRight, int timeoutMs)
{
    QImage shot;
    waitUntil([&] {
        shot = screenshot();
        return looksRight(shot);
    }, timeoutMs);
    // The last shot is returned whether or not it looked right, so a failing test can still
    // examine or save it.
    return shot;
}

bool compositorRunning()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // By X11 convention a compositing manager owns this selection for screen 0, so an owner means
    // one is running. The length passed below leaves out the closing zero byte.
    static constexpr char kName[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    xcb_get_selection_owner_reply_t* owner = atom == nullptr ? nullptr
        : xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool owned = owner != nullptr && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    xcb_disconnect(connection);
    return owned;
}

namespace {

// Bits per pixel of the server's images of depth; 0 when it has none.
int bitsPerPixel(xcb_connection_t* connection, std::uint8_t depth)
{
    for (auto format = xcb_setup_pixmap_formats_iterator(xcb_get_setup(connection)); format.rem > 0;
         xcb_format_next(&format)) {
        if (format.data->depth == depth)
            return format.data->bits_per_pixel;
    }
    return 0;
}

QImage windowContents(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    // The window's own geometry is relative to its parent, which may be a window manager's frame;
    // translating its corner gives the place on the root window.
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr), &std::free);
    // Of depths 24 and 32 on the suite's servers, both 32 bits a pixel.
    if (geometry == nullptr || place == nullptr || bitsPerPixel(connection, geometry->depth) != 32)
        return {};
    // The server gives only what lies on the screen.
    const QRect part = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height)
                           .intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels))
                           .translated(-place->dst_x, -place->dst_y);
    // The part is in window coordinates by now. A 200x100 window at (-50, 20) shows 150x100 pixels
    // on the screen, which start at (50, 0) within the window. A window wholly off the screen ends
    // here, which also keeps the division by the height below from meeting zero.
    if (part.isEmpty())
        return {};
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(part.x()),
                static_cast<std::int16_t>(part.y()), static_cast<std::uint16_t>(part.width()),
                static_cast<std::uint16_t>(part.height()), ~0u),
            nullptr),
        &std::free);
    if (image == nullptr)
        return {};
    // Depth 32 carries alpha, which X11 clients supply premultiplied; at depth 24 the fourth byte
    // means nothing and must be ignored.
    const QImage::Format format = geometry->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // The QImage only borrows the reply's memory, which is freed on return, so the copy is
    // essential. Bytes per line come from the total: 150x100 pixels are 60000 bytes, 600 a line.
    return QImage(xcb_get_image_data(image.get()), part.width(), part.height(),
        xcb_get_image_data_length(image.get()) / part.height(), format)
        .copy();
}

} // namespace

QImage windowContents(const QString& windowId)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // The id has to be decimal, as xdotool prints it; toUInt() turns a 0x form into 0.
    QImage contents = windowContents(connection, static_cast<xcb_window_t>(windowId.toUInt()));
    xcb_disconnect(connection);
    return contents;
}

bool painted(const QString& windowId)
{
    const QImage contents = windowContents(windowId);
    // The null check comes first because oneColour() reads pixel (0, 0) and needs an image that
    // has one. A window still filled with its background alone counts as unpainted.
    return !contents.isNull() && !oneColour(contents);
}

bool oneColour(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

bool cutToACircle(const QString& windowId)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_shape_get_rectangles_reply_t* shape = xcb_shape_get_rectangles_reply(connection,
        xcb_shape_get_rectangles(connection, static_cast<xcb_window_t>(windowId.toUInt()), XCB_SHAPE_SK_BOUNDING),
        nullptr);
    // An uncut window has a single bounding rectangle, while a circle is made of many bands. Any
    // shape of two or more rectangles passes as round; no reply counts as not round.
    const bool circle = shape != nullptr && shape->rectangles_len > 1;
    std::free(shape);
    xcb_disconnect(connection);
    return circle;
}

bool switchShapeByDoubleClick(const QString& windowId, const QRect& window, int timeoutMs)
{
    // Read before the clicks, since success is a change from this state, in either direction. The
    // clicks go a fifth of the height below the centre: for a 200x200 window at (100, 100) that is
    // (199, 239), inside the round shape as well as the square one.
    const bool wasRound = cutToACircle(windowId);
    // Two clicks 80 ms apart: within the double-click interval, as a hand's.
    xdotool({QStringLiteral("mousemove"), QString::number(window.center().x()),
        QString::number(window.center().y() + window.height() / 5), QStringLiteral("click"),
        QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
        QStringLiteral("1")});
    return waitUntil([&] { return cutToACircle(windowId) != wasRound; }, timeoutMs);
}

UnmapWatch::UnmapWatch(const QString& windowId)
    : m_Connection(xcb_connect(nullptr, nullptr)), m_Window(windowId.toUInt())
{
    // Event masks belong to each client, so selecting on this connection of its own does not
    // disturb the clock's. The connection stays open as long as the watch, because events queue up
    // on it.
    const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_Connection, m_Window, XCB_CW_EVENT_MASK, &mask);
    // A round trip: from here on the server reports every unmap.
    std::free(xcb_get_input_focus_reply(m_Connection, xcb_get_input_focus(m_Connection), nullptr));
}

UnmapWatch::~UnmapWatch()
{
    xcb_disconnect(m_Connection);
}

int UnmapWatch::count()
{
    // Takes what has arrived without blocking. The result is the total since construction, not
    // since the last call. The mask 0x7f drops the bit that marks events sent by another client,
    // so those count too.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_Connection)) {
        if ((event->response_type & 0x7f) == XCB_UNMAP_NOTIFY
            && reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == m_Window)
            ++m_Count;
        std::free(event);
    }
    return m_Count;
}

void pause(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool isNear(QColor a, QColor b, int tolerance)
{
    // Each channel is judged alone and alpha is ignored: with tolerance 10, (100, 100, 100) is
    // near (110, 95, 100) but not (111, 100, 100).
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

int countNear(const QImage& image, const QRect& rect, QColor colour, int tolerance)
{
    // Clipping keeps pixelColor() within the image. A rectangle wholly outside becomes empty, with
    // its bottom above its top, so the loops do not run and the count is 0.
    const QRect area = rect.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isNear(image.pixelColor(x, y), colour, tolerance))
                ++count;
        }
    }
    return count;
}

} // namespace maruclock::test
