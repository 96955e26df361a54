#pragma once

// What the fault tests of the real program share: a private mount namespace for
// tmpfs mounts, file helpers, the clock started on the display of scripts/with-xvfb,
// a private X server of its own, and the peak memory of a process.
//
// The folder faults need mounts. The test process moves into a mount namespace of
// its own before anything else (see FaultFixture.cpp's main), so its tmpfs mounts
// are seen only by itself and the clocks it starts, and vanish with it. (Permission
// bits are no test here: the suite runs as root, and root writes through them.)
#include "gui/GuiDriver.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <optional>
#include <string>

namespace maruclock::test {

// --- mounts --------------------------------------------------------------------

// Empty when this process has a mount namespace of its own; else why not.
extern std::string g_NoMountsReason;

// As root a plain mount namespace does; elsewhere a user namespace in which this
// user is root may, where the kernel allows those.
void enterPrivateMountNamespace();

#define SKIP_WITHOUT_MOUNTS()                                                                        \
    if (!::maruclock::test::g_NoMountsReason.empty())                                                \
    GTEST_SKIP() << "needs a private mount namespace for tmpfs mounts, which this machine refuses: " \
                 << ::maruclock::test::g_NoMountsReason

// A tmpfs mounted over a folder for as long as the object lives. Folders in keep
// that lie below it stay reachable at their paths (bound into the new mount), so
// that a build tree under /tmp survives a tmpfs over /tmp.
class TmpfsMount {
public:
    TmpfsMount(const QString& folder, const std::string& options, const QStringList& keep = {});
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return m_Mounted; }
    bool setReadOnly(bool readOnly);

private:
    std::string m_Folder;
    bool m_Mounted = false;
};

// --- files -----------------------------------------------------------------------

std::string readBytes(const QString& path);
void writeBytes(const QString& path, const std::string& bytes);

// Files a save leaves beside the settings file when it is cut short.
QStringList leftovers(const QString& folder);

// The lines of a file (what a program wrote to standard error, say) that hold text.
QStringList linesWith(const QString& file, const QString& text);

inline constexpr std::array<const char*, 17> kKeys{"Round", "TopMost", "EdgeColor", "BackColor", "ForeColor",
    "HourColor", "MinColor", "SecColor", "FontName", "FontSize", "FontBold", "FontItalic", "Timer1", "Timer2",
    "Timer3", "Caption", "Beep"};

// The file as a completed save leaves it: every one of the seventeen keys, and the
// window's place, which is written after them.
bool isCompleteSave(const QString& path);

// --- processes -------------------------------------------------------------------

// The largest resident set the process has had so far (VmHWM), in KiB; empty when
// it is gone.
std::optional<long> peakResidentKiB(qint64 pid);

// True once the process has ended (a zombie not yet reaped counts as ended).
bool processEnded(qint64 pid);

// An X server of the test's own, for faults done to the server itself: Xvfb on a
// free display number, without a window manager. It resets (closes its resources
// and starts anew) whenever its last client leaves, as a display manager's X server
// does, or never.
class PrivateXServer {
public:
    enum class Reset { Never, WhenTheLastClientLeaves };

    explicit PrivateXServer(Reset reset = Reset::Never);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N", or empty when the server did not come up.
    QString display() const { return m_Display; }
    // Ends the server as a crash or a logout would: SIGKILL, or SIGTERM.
    void kill(int signal);

private:
    QTemporaryDir m_Folder;
    QProcess m_Server;
    QString m_Display;
};

// Points this process's DISPLAY, and so xdotool's and that of the clocks it starts,
// at another X server for as long as the object lives.
class DisplayOverride {
public:
    explicit DisplayOverride(const QString& display);
    ~DisplayOverride();
    DisplayOverride(const DisplayOverride&) = delete;
    DisplayOverride& operator=(const DisplayOverride&) = delete;

private:
    QByteArray m_Saved;
};

// How a run of the program ended: its exit status (empty when it was killed by a
// signal or still ran after the time given) and what it wrote to standard error.
struct ProgramRun {
    std::optional<int> status;
    QString errors;
};

// Runs program in exactly this environment until it ends or timeoutMs passes (then
// it is killed).
ProgramRun runToEnd(const QString& program, const QProcessEnvironment& environment, int timeoutMs);

// --- the program -------------------------------------------------------------------

class ClockFaultTest : public ::testing::Test {
protected:
    void SetUp() override;

    QString configFolder() const;

    // Starts the clock and waits until its window shows the face; false when none came.
    bool startClock(const QStringList& extra = {});
    // Why startClock found no window: whether the clock still runs, and where its
    // threads wait.
    std::string noWindow() const;
    // The orderly end: SIGTERM, and the exit status.
    std::optional<int> stopClock();
    // Round to rectangular, or back: a change for the unload to save. Waits until
    // the window's shape shows it.
    void doubleClickWindow();
    // Mapped windows of clocks called clockName on the whole display, whoever's they are.
    static int windowsOnDisplay(const QString& clockName);

    QTemporaryDir scratch; // the test's own, for what the clock writes beside (its stderr, say)
    ClockProcess clock;
    QRect window; // of the last start
};

} // namespace maruclock::test
