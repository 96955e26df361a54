#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

struct xcb_connection_t;

namespace maruclock::test {

// Drives the real program on the X server in DISPLAY (a private Xvfb, see
// scripts/with-xvfb): starts it with its own config directory, finds its window,
// takes screenshots and sends input with xdotool.
//
// One clock runs per user and executable name, so each object runs
// MARUCLOCK_BINARY under a name of its own (a hard link beside it), and the clocks
// of tests that run at once stay apart: "maruclockT<pid>n<count>", which is also its
// settings file's name, its window class, the last element of its bus name and the
// name its messages start with.
class ClockProcess {
public:
    ClockProcess();
    ~ClockProcess();

    // Runs this executable instead (a renamed copy, or another's to be the same
    // clock); before start.
    void setProgram(const QString& path) { m_Program = path; }
    QString program() const { return m_Program; }
    // The executable's name.
    QString name() const;

    // Runs with other's configuration folder instead of its own.
    void shareFoldersWith(const ClockProcess& other);
    QString configPath() const { return m_ConfigPath; }
    // The lock file of the clock's name.
    QString lockPath() const;

    // The settings file the program reads and writes.
    QString settingsPath() const;
    void writeSettings(const QString& text) const;
    QString readSettings() const;

    // extraEnvironment: NAME=value pairs, e.g. a fake time for libfaketime. The
    // program runs under LC_ALL=C.UTF-8 unless they set another.
    void start(const QStringList& extraEnvironment = {}, const QStringList& arguments = {});
    // The program's standard error goes to this file from the next start on, instead
    // of to the test's.
    void setErrorFile(const QString& path);
    // Writes the settings file, starts the program and waits for its window, until
    // the program has painted it and holds its name on the session bus that its
    // environment names (a warning when either has not come within 10 s). Empty
    // when no window came.
    std::optional<QRect> launch(const QString& settings, const QStringList& extraEnvironment = {});
    // Another copy with the same directories; returns its exit status, or nothing
    // when it was still running after timeoutMs.
    std::optional<int> runSecondCopy(int timeoutMs) const;

    // Another copy with the same directories and these arguments, to its end.
    struct CopyRun {
        std::optional<int> status; // nothing when it was killed after timeoutMs
        QString out;
        QString err;
    };
    CopyRun runCopy(const QStringList& arguments, const QStringList& extraEnvironment = {}, int timeoutMs = 15'000) const;

    // The clock window's id and outer geometry once it is mapped.
    // Generous: a loaded machine running the whole suite at once can be slow to start it.
    std::optional<QRect> waitForWindow(int timeoutMs = 30'000);
    // The window's outer rectangle once looksRight holds for it, else the last one
    // seen when timeoutMs passed (empty when there was none).
    QRect windowWhen(const std::function<bool(const QRect&)>& looksRight, int timeoutMs = 5000);
    QString windowId() const { return m_WindowId; }
    qint64 processId() const { return m_Process.processId(); }
    // Waits until the window found last shows what the program painted; false when
    // timeoutMs passed first.
    bool waitForPaint(int timeoutMs = 10'000);

    void terminate();
    void kill();
    // The exit status, or nothing when it did not end within timeoutMs.
    std::optional<int> waitForExit(int timeoutMs = 10'000);
    bool running() const { return m_Process.state() != QProcess::NotRunning; }

    static QString binary();

private:
    QProcessEnvironment environment() const;
    // Waits until the program's name on its session bus has an owner; true at once
    // when it has no bus this process can reach (it runs without one then).
    bool waitForBusName(int timeoutMs);

    QString m_Link; // the hard link this object made, removed with it
    QString m_Program;
    QTemporaryDir m_Config;
    QString m_ConfigPath = m_Config.path();
    QProcess m_Process;
    QString m_WindowId;
};

// Which clocks libfaketime fakes: the wall clock alone, or the monotonic clocks as
// well, which an accelerated time ("x10") needs, or the countdown sees every tick as
// a jump of the wall clock.
enum class FakeClocks { WallOnly, WallAndMonotonic };

// libfaketime's library for threaded programs as the build found it; empty when
// the faketime package was missing.
QString fakeTimeLibrary();

// Environment entries that run the program under libfaketime with the given
// FAKETIME setting ("@2026-03-01 10:10:20", "+0 x10", ...). Under
// AddressSanitizer the preloaded library would come before the sanitizer's
// runtime, which it refuses unless told otherwise.
QStringList fakeTimeEnvironment(const QString& fakeTime, FakeClocks clocks = FakeClocks::WallOnly);

// Runs xdotool with the arguments; its standard output, trimmed.
QString xdotool(const QStringList& arguments);
// A window's rectangle on the screen, as xdotool tells it (the client window's).
QRect geometryOf(const QString& windowId);
QImage screenshot();
// The program's mapped top-level windows: the clock, its menu, its dialogs.
QStringList visibleWindowIds(const ClockProcess& process);
int visibleWindows(const ClockProcess& process);
// Polls until predicate holds or timeoutMs passes.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs);
// Screenshots until one satisfies looksRight or timeoutMs passes; the last one.
QImage screenWhen(const std::function<bool(const QImage&)>& looksRight, int timeoutMs = 5000);

// True while a compositing manager owns the screen (the _NET_WM_CM_S0 selection).
bool compositorRunning();

// The part of a window on the screen as the X server holds it: what the window
// shows, or under a compositor what was drawn into it. Null when it is gone.
QImage windowContents(const QString& windowId);
// Whether a window shows what its program painted. Until then an X window without
// a background, as Qt makes them, shows what lay below it: the desktop's one
// colour. A clock face is never one colour.
bool painted(const QString& windowId);
// Whether every pixel of the image has the same colour.
bool oneColour(const QImage& image);
// True while the window's bounding shape has more than one rectangle: the round
// clock's circle (the rectangular clock's is one).
bool cutToACircle(const QString& windowId);
// Double-clicks the face of the clock window at window (below the centre, off the
// hands' hub), which switches the clock between round and rectangular, and waits
// until the window's shape shows the switch; false when it did not within timeoutMs.
bool switchShapeByDoubleClick(const QString& windowId, const QRect& window, int timeoutMs = 5000);

// Counts the times a window is unmapped (hidden, minimised) from its construction
// on, on a connection of its own to the X server.
class UnmapWatch {
public:
    explicit UnmapWatch(const QString& windowId);
    ~UnmapWatch();
    UnmapWatch(const UnmapWatch&) = delete;
    UnmapWatch& operator=(const UnmapWatch&) = delete;

    // The unmaps the server has reported so far.
    int count();

private:
    xcb_connection_t* m_Connection;
    quint32 m_Window;
    int m_Count = 0;
};

// Paces what a test does as a hand or a fault would (the motions of a drag, the
// moment of a kill); never a wait for a result.
void pause(int milliseconds);

// Pixels of image within rect (clipped) whose colour lies within tolerance of
// colour (the largest of the three channel differences).
int countNear(const QImage& image, const QRect& rect, QColor colour, int tolerance = 24);
bool isNear(QColor a, QColor b, int tolerance = 24);

} // namespace maruclock::test
