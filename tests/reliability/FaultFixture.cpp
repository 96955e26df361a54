/*
 * Builds the surroundings in which the fault tests run the clock, and the means to look at what it
 * left behind. main() first moves the process into a mount namespace of its own, and
 * g_NoMountsReason keeps the outcome: empty when mounts can be made, otherwise the reason they
 * cannot. TmpfsMount, PrivateXServer and DisplayOverride each change the surroundings and undo it
 * in their destructors. ClockFaultTest drives the clock: startClock() records the window rectangle
 * that doubleClickWindow() later uses, and noWindow() describes a start that brought up no window.
 */
#include "FaultFixture.h"

#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace maruclock::test {

// --- mounts --------------------------------------------------------------------

std::string g_NoMountsReason = "not tried";

namespace {

// Opens without O_CREAT, so the file must already exist, as those under /proc do. The text goes
// out in a single write because the kernel takes an id map in one piece; a short write counts as
// failure.
bool writeTextFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

} // namespace

// Tries a plain mount namespace first, which needs privileges, and falls back to one inside a new
// user namespace, where the process holds them itself. Each failing path returns with a reason in
// g_NoMountsReason.
void enterPrivateMountNamespace()
{
    // Read before unshare(): in a new user namespace without a map, both calls would give the
    // overflow id instead of the real one.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        // The second unshare() may overwrite errno, and the message reports both errors.
        const int plainError = errno;
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            g_NoMountsReason = std::string("unshare(CLONE_NEWNS): ") + std::strerror(plainError)
                + "; unshare(CLONE_NEWUSER | CLONE_NEWNS): " + std::strerror(errno);
            return;
        }
        // An unprivileged process may write gid_map only after setgroups has been denied.
        writeTextFile("/proc/self/setgroups", "deny");
        // With uid 1000 the line is "0 1000 1": id 0 inside stands for 1000 outside, for a range
        // of one id.
        if (!writeTextFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !writeTextFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            g_NoMountsReason = "no uid map for the user namespace";
            return;
        }
    }
    // Nothing mounted here may reach the rest of the machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        g_NoMountsReason = std::string("making / private: ") + std::strerror(errno);
        return;
    }
    g_NoMountsReason.clear();
}

TmpfsMount::TmpfsMount(const QString& folder, const std::string& options, const QStringList& keep)
    : m_Folder(folder.toStdString())
{
    // Each kept folder is held open before the mount hides it, then bound back
    // through its descriptor.
    std::vector<std::pair<std::string, int>> held;
    for (const QString& path : keep) {
        // A missing path has an empty canonical name and is skipped, like one outside the folder.
        // The added slash keeps /tmp/ab from passing as a part of /tmp/a.
        const std::string kept = QFileInfo(path).canonicalFilePath().toStdString();
        if (kept.rfind(m_Folder + "/", 0) != 0)
            continue;
        const int fd = ::open(kept.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            ADD_FAILURE() << "open " << kept << ": " << std::strerror(errno);
        else
            held.emplace_back(kept, fd);
    }
    m_Mounted = ::mount("tmpfs", m_Folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!m_Mounted)
        ADD_FAILURE() << "mount tmpfs on " << m_Folder << ": " << std::strerror(errno);
    // The descriptor still leads to the folder hidden by the tmpfs. The new tmpfs is empty, so
    // mkpath() has to make the mount point before the bind. The descriptor is closed whether or
    // not the mount succeeded.
    for (const auto& [path, fd] : held) {
        const std::string source = "/proc/self/fd/" + std::to_string(fd);
        if (m_Mounted
            && (!QDir().mkpath(QString::fromStdString(path))
                || ::mount(source.c_str(), path.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0))
            ADD_FAILURE() << "keeping " << path << " under the tmpfs: " << std::strerror(errno);
        ::close(fd);
    }
}

TmpfsMount::~TmpfsMount()
{
    // MNT_DETACH takes the mount out of the tree at once, even if something still has a file open
    // on it.
    if (m_Mounted)
        ::umount2(m_Folder.c_str(), MNT_DETACH);
}

bool TmpfsMount::setReadOnly(bool readOnly)
{
    // A remount replaces the flags, so MS_NOSUID and MS_NODEV are given again. The kernel refuses
    // the change to read-only while a file on the tmpfs is open for writing.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return ::mount(nullptr, m_Folder.c_str(), nullptr, flags, nullptr) == 0;
}

// --- files -----------------------------------------------------------------------

std::string readBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    // A file that cannot be opened reads as an empty string, with no error raised.
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const QString& path, const std::string& bytes)
{
    std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << bytes;
}

QStringList leftovers(const QString& folder)
{
    // The pattern wants at least one character after ".ini": "a.ini.tmp" is listed, "a.ini" is
    // not. Hidden files count too.
    return QDir(folder).entryList({QStringLiteral("*.ini?*")}, QDir::Files | QDir::Hidden);
}

QStringList linesWith(const QString& file, const QString& text)
{
    const QString all = QString::fromStdString(readBytes(file));
    return all.split(QLatin1Char('\n')).filter(text);
}

// Reads the file back through the settings classes: one unreadable key of kKeys, or a [Window]
// section without Height, makes the save incomplete.
bool isCompleteSave(const QString& path)
{
    SettingsFile file(path.toStdString());
    GeneralSettingsStore store(file);
    for (const char* key : kKeys) {
        if (!store.readText(key))
            return false;
    }
    return file.value("Window", "Height").has_value();
}

// --- processes -------------------------------------------------------------------

std::optional<long> peakResidentKiB(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // For "VmHWM:   1234 kB", substr(6) drops the label, and stol() skips the blanks and stops
        // at the unit, giving 1234. A process that is gone has no such line and yields nullopt.
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    }
    return std::nullopt;
}

bool processEnded(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // "pid (comm) S ...": the state follows the last parenthesis.
    const auto close = text.rfind(')');
    // A process that is gone leaves the text empty, so no parenthesis is found and it counts as
    // ended. So does a zombie (Z), which has exited but has not been reaped. Searching from the
    // end copes with a name that itself contains ")".
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z'
        || text[close + 2] == 'X';
}

PrivateXServer::PrivateXServer(Reset reset)
{
    // Xvfb writes the display number it took to this fd once it accepts connections.
    const QString fifo = m_Folder.filePath(QStringLiteral("displayfd"));
    if (::mkfifo(fifo.toLocal8Bit().constData(), 0600) != 0)
        return;
    m_Server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // exec gives Xvfb the shell's process id, so kill() reaches the server itself. $2 stands
    // unquoted so that an empty value vanishes instead of becoming an empty argument.
    m_Server.start(QStringLiteral("sh"), {QStringLiteral("-c"),
        QStringLiteral("exec Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp $2 3>\"$1\""),
        QStringLiteral("sh"), fifo, reset == Reset::Never ? QStringLiteral("-noreset") : QString()});
    if (!m_Server.waitForStarted())
        return;
    QFile numbers(fifo);
    // Opening a fifo waits for its other end, so this lines up with the shell's redirection.
    // readLine() then waits for the number: "99" becomes ":99". If the server ends without writing
    // one, the line is empty and so is m_Display.
    if (numbers.open(QIODevice::ReadOnly)) {
        const QByteArray line = numbers.readLine().trimmed();
        if (!line.isEmpty())
            m_Display = QStringLiteral(":") + QString::fromLatin1(line);
    }
}

PrivateXServer::~PrivateXServer()
{
    kill(SIGKILL);
}

void PrivateXServer::kill(int signal)
{
    // Without a running server processId() is 0, and ::kill() with 0 would signal the test's own
    // process group. This also lets the destructor run after a test has ended the server.
    if (m_Server.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_Server.processId()), signal);
    m_Server.waitForFinished(10'000);
}

DisplayOverride::DisplayOverride(const QString& display) : m_Saved(qgetenv("DISPLAY"))
{
    // A child process without an environment of its own inherits this value if it starts while the
    // object lives.
    qputenv("DISPLAY", display.toLocal8Bit());
}

DisplayOverride::~DisplayOverride()
{
    qputenv("DISPLAY", m_Saved);
}

ProgramRun runToEnd(const QString& path, const QProcessEnvironment& environment, int timeoutMs)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(path, {});
    ProgramRun run;
    // On a timeout the program is killed and waited for, so that its error output can still be
    // read below. Only a normal exit sets status; a timeout or a crash leaves the default of
    // ProgramRun.
    if (!program.waitForFinished(timeoutMs)) {
        program.kill();
        program.waitForFinished();
    } else if (program.exitStatus() == QProcess::NormalExit) {
        run.status = program.exitCode();
    }
    run.errors = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

// --- the program -------------------------------------------------------------------

void ClockFaultTest::SetUp()
{
    // A fatal failure in SetUp() keeps the test body from running.
    ASSERT_FALSE(ClockProcess::binary().isEmpty()) << "MARUCLOCK_BINARY is not set";
    ASSERT_TRUE(scratch.isValid());
}

QString ClockFaultTest::configFolder() const
{
    return QFileInfo(clock.settingsPath()).absolutePath();
}

bool ClockFaultTest::startClock(const QStringList& extra)
{
    clock.start(extra);
    const auto found = clock.waitForWindow(15'000);
    // Without a window this becomes a null rectangle, so none is left over from an earlier start.
    window = found.value_or(QRect());
    // A painted face: the start is done and the loop runs, which takes a signal
    // as an orderly end and the clicks on the face.
    if (found && !clock.waitForPaint()) {
        ADD_FAILURE() << "the clock window " << clock.windowId().toStdString() << " shows no face";
        return false;
    }
    return found.has_value();
}

// Collects its text from /proc, xwininfo and xprop at the moment of the call, so it has to be
// called while the failed start is still in place.
std::string ClockFaultTest::noWindow() const
{
    if (!clock.running())
        return "the clock is not running";
    std::string where = "the clock runs; its threads wait in:";
    const QString tasks = QStringLiteral("/proc/%1/task").arg(clock.processId());
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // wchan names the kernel function in which a thread sleeps, and comm the thread, so each
        // entry reads "comm@wchan".
        QFile wchan(tasks + QLatin1Char('/') + task + QStringLiteral("/wchan"));
        QFile comm(tasks + QLatin1Char('/') + task + QStringLiteral("/comm"));
        wchan.open(QIODevice::ReadOnly);
        comm.open(QIODevice::ReadOnly);
        where += " " + comm.readAll().trimmed().toStdString() + "@" + wchan.readAll().toStdString();
    }
    // And what became of its windows: mapped or not, and how large.
    const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--pid"), QString::number(clock.processId())});
    where += "; its windows:";
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        info.waitForFinished(5000);
        QString state;
        for (const QString& line : QString::fromLocal8Bit(info.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QString l = line.trimmed();
            if (l.startsWith(QLatin1String("Map State:")) || l.startsWith(QLatin1String("Width:"))
                || l.startsWith(QLatin1String("Height:")))
                state += QLatin1Char(' ') + l;
        }
        // Set by the window manager once it manages the window.
        QProcess props;
        props.start(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_STATE"),
            QStringLiteral("_NET_WM_STATE")});
        props.waitForFinished(5000);
        state += QLatin1Char(' ') + QString::fromLocal8Bit(props.readAllStandardOutput()).simplified();
        where += " " + id.toStdString() + state.toStdString() + ";";
    }
    return where;
}

std::optional<int> ClockFaultTest::stopClock()
{
    clock.terminate();
    return clock.waitForExit(15'000);
}

void ClockFaultTest::doubleClickWindow()
{
    // Needs the window id and rectangle of a clock that startClock() has brought up.
    EXPECT_TRUE(switchShapeByDoubleClick(clock.windowId(), window))
        << "the double-click did not switch the clock between round and rectangular";
}

int ClockFaultTest::windowsOnDisplay(const QString& clockName)
{
    // xdotool takes the class as a regular expression; the anchors keep longer names that contain
    // clockName from being counted.
    const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
        QLatin1Char('^') + clockName + QLatin1Char('$')});
    // Skipping empty parts makes empty output count as 0 windows, not 1.
    return static_cast<int>(ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

} // namespace maruclock::test

// A failed entry into the namespace does not end the run: the tests go ahead, with the reason in
// g_NoMountsReason.
int main(int argc, char** argv)
{
    // Before any thread exists: a mount namespace can only be entered alone.
    maruclock::test::enterPrivateMountNamespace();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
