/*
 * Checks the desktop entry that starts the program at login, in three layers: the text
 * autostartEntry() makes, the file setAutostart() writes or removes, and what real launchers do
 * with it. AutostartTest gives each test its own temporary folder and passes the configuration and
 * home folders as arguments, so entries are written there and not in the user's own configuration.
 * Success and failure both come back in a Result, whose text has to stay on one line.
 */
#include "startup/Autostart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace maruclock {
namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path)
{
    // A file that cannot be opened gives an empty string, which startedWithGio() relies on when
    // the program never ran.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

bool isOneLine(const std::string& message)
{
    for (const char c : message) {
        // char may be signed, and the UTF-8 byte 0xE6 would then be -26 and count as a control
        // character without the cast.
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp() writes the unique name over the six X characters, so it needs a buffer it may
        // change, and pattern holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "maruclock-autostart-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        config = dir + "/config";
        entry = config + "/autostart/myclock.desktop";
    }
    void TearDown() override { fs::remove_all(dir); }

    Result<std::string> turn(bool on, const std::string& executable = "/opt/clock/myclock")
    {
        return setAutostart(on, "myclock", executable, config.c_str(), nullptr);
    }

    std::string dir;
    std::string config;
    std::string entry;
};

TEST(AutostartEntry, TheExecLineIsQuotedByTheDesktopEntryRulesAndUnlaunchablePathsAreRefused)
{
    // A space or a character such as &, ( or ~ brings quotes around the Exec value; =, comma, @, +
    // and letters outside ASCII do not. Of the refused paths, \xff\xfe and \xc0\xaf are not valid
    // UTF-8, the second being an overlong form of a slash.
    const struct {
        const char* path;
        const char* exec; // nullptr: refused
    } rows[] = {
        {"/usr/bin/maruclock", "/usr/bin/maruclock"},
        {"/opt/my clock/maruclock", "\"/opt/my clock/maruclock\""},
        {"/opt/a&b;c|d/x", "\"/opt/a&b;c|d/x\""},
        {"/opt/(x)<y>#*?/x", "\"/opt/(x)<y>#*?/x\""},
        {"/home/u/~/x", "\"/home/u/~/x\""},
        {"/opt/a=b,c@d+e/x", "/opt/a=b,c@d+e/x"},
        {"/opt/時計/maruclock", "/opt/時計/maruclock"},
        // The launchers cannot start these, however the Exec line quotes them.
        {"/opt/100%/x", nullptr},
        {"/opt/back\\slash/x", nullptr},
        {"/opt/a$b/x", nullptr},
        {"/opt/a\"b/x", nullptr},
        {"/opt/it's/x", nullptr},
        {"/opt/a`b`/x", nullptr},
        {"/opt/new\nline/x", nullptr},
        {"/opt/tab\there/x", nullptr},
        {"/opt/\xff\xfe/x", nullptr},
        {"/opt/\xc0\xaf/x", nullptr},
        {"relative/maruclock", nullptr},
        {"", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const Result<std::string> text = autostartEntry("maruclock", row.path);
        if (row.exec == nullptr) {
            ASSERT_FALSE(text.ok()) << *text;
            EXPECT_TRUE(isOneLine(text.message())) << text.message();
            continue;
        }
        ASSERT_TRUE(text.ok()) << text.message();
        // The newlines on both sides make the match cover a whole line. TryExec holds the plain
        // path even where Exec is quoted.
        EXPECT_NE(text->find(std::string("\nExec=") + row.exec + "\n"), std::string::npos) << *text;
        EXPECT_NE(text->find(std::string("\nTryExec=") + row.path + "\n"), std::string::npos) << *text;
        EXPECT_TRUE(text->starts_with("[Desktop Entry]\nType=Application\nName=maruclock\n")) << *text;
    }
    EXPECT_NE(autostartEntry("maruclock", "/opt/100%/x").message().find("the character %"), std::string::npos);
}

TEST(AutostartEntry, SpacesAtTheEndsOfAValueSurviveTheReader)
{
    const Result<std::string> text = autostartEntry(" my clock ", "/opt/ my clock ");
    ASSERT_TRUE(text.ok()) << text.message();
    // A reader drops spaces around a value, so the ones at its ends are written as \s, while the
    // space inside stays. Exec needs none of this, as its quotes already stand at the ends.
    EXPECT_NE(text->find("\nName=\\smy clock\\s\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("\nTryExec=/opt/ my clock\\s\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("\nExec=\"/opt/ my clock \"\n"), std::string::npos) << *text;
}

TEST_F(AutostartTest, OnWritesAValidEntryAndOffRemovesIt)
{
    const std::string home = dir + "/home";
    const std::string exe = "/opt/my clock/bin/myclock";
    const Result<std::string> on = setAutostart(true, "myclock", exe, nullptr, home.c_str());
    ASSERT_TRUE(on.ok()) << on.message();
    const std::string path = home + "/.config/autostart/myclock.desktop";
    EXPECT_NE(on->find(path), std::string::npos) << *on;
    const std::string text = readText(path);
    EXPECT_NE(text.find("\nExec=\"/opt/my clock/bin/myclock\"\n"), std::string::npos) << text;

    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        const std::string check = "desktop-file-validate '" + path + "' 2>&1";
        EXPECT_EQ(std::system(check.c_str()), 0) << "desktop-file-validate complained";
    }

    // Again: replaced, not doubled; XDG_CONFIG_HOME wins over HOME.
    ASSERT_TRUE(setAutostart(true, "myclock", exe, nullptr, home.c_str()).ok());
    EXPECT_EQ(readText(path), text);
    // Leaves an entry under config that the refused path at the end must not disturb.
    ASSERT_TRUE(turn(true, exe).ok());
    EXPECT_TRUE(fs::exists(entry));

    const Result<std::string> off = setAutostart(false, "myclock", exe, nullptr, home.c_str());
    EXPECT_TRUE(off.ok()) << off.message();
    EXPECT_FALSE(fs::exists(path));
    const Result<std::string> again = setAutostart(false, "myclock", exe, nullptr, home.c_str());
    // Turning autostart off twice is a success, with a message of its own.
    ASSERT_TRUE(again.ok()) << again.message();
    EXPECT_NE(again->find("nothing to remove"), std::string::npos) << *again;

    EXPECT_FALSE(setAutostart(true, "myclock", exe, nullptr, nullptr).ok()) << "no configuration directory";
    // The path has to be refused before the existing file is changed, or the working entry would
    // be lost.
    const Result<std::string> refused = turn(true, "/opt/100%/myclock");
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(readText(entry).find("\nExec=\"/opt/my clock/bin/myclock\"\n"), std::string::npos)
        << "a refused path changed the entry";
}

TEST_F(AutostartTest, OnlyARegularFileOrALinkToOneIsReplacedOrRemoved)
{
    const std::string elsewhere = dir + "/elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(config + "/autostart");
    const std::string pipe = elsewhere + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string file = elsewhere + "/entry.desktop";

    const struct {
        const char* name;
        void (*make)(const std::string& entry, const std::string& elsewhere);
        bool replaceable; // by --autostart on
        bool removable;   // by --autostart off (a link itself, never its target)
    } rows[] = {
        {"missing", [](const std::string&, const std::string&) {}, true, true},
        {"regular file", [](const std::string& e, const std::string&) { writeText(e, "old\n"); }, true, true},
        {"link to a regular file",
            [](const std::string& e, const std::string& x) {
                writeText(x + "/entry.desktop", "old\n");
                fs::create_symlink(x + "/entry.desktop", e);
            },
            true, true},
        {"named pipe", [](const std::string& e, const std::string&) { ASSERT_EQ(::mkfifo(e.c_str(), 0600), 0); }, false,
            false},
        {"link to a named pipe", [](const std::string& e, const std::string& x) { fs::create_symlink(x + "/pipe", e); },
            false, true},
        {"link to a folder", [](const std::string& e, const std::string& x) { fs::create_directory_symlink(x, e); },
            false, true},
        {"link to nothing", [](const std::string& e, const std::string& x) { fs::create_symlink(x + "/none", e); },
            false, true},
        {"folder", [](const std::string& e, const std::string&) { fs::create_directory(e); }, false, false},
    };
    for (const auto& row : rows) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (on ? ", on" : ", off"));
            // remove_all() on a link removes the link and not its target, so the pipe and the
            // folder under elsewhere last for all rounds.
            fs::remove_all(entry);
            fs::remove(file);
            row.make(entry, elsewhere);
            const bool hadFile = fs::exists(file);
            struct stat before {};
            // lstat() looks at the entry itself and not at what a link leads to. In the missing
            // row it fails and leaves existed false.
            const bool existed = ::lstat(entry.c_str(), &before) == 0;
            const Result<std::string> done = turn(on);
            const bool allowed = on ? row.replaceable : row.removable;
            ASSERT_EQ(done.ok(), allowed) << (done ? *done : done.message());
            if (!done) {
                EXPECT_TRUE(isOneLine(done.message())) << done.message();
                EXPECT_NE(done.message().find(entry), std::string::npos) << done.message();
                struct stat after {};
                ASSERT_EQ(::lstat(entry.c_str(), &after), 0) << "the refused entry went";
                // The same inode means the entry was left in place, not deleted and made again
                // under its name.
                EXPECT_EQ(after.st_ino, before.st_ino) << "the refused entry was replaced";
            } else if (on) {
                // Reading follows the link, so for a link this shows that its target got the new
                // text. A pipe, where opening would wait for a writer, never gets this far.
                EXPECT_NE(readText(entry).find("\nExec=/opt/clock/myclock\n"), std::string::npos);
                EXPECT_EQ(fs::is_symlink(entry), existed && S_ISLNK(before.st_mode)) << "a link stays a link";
            } else {
                // exists() on the path alone follows links and would call a dangling link gone;
                // symlink_status() sees the link itself.
                EXPECT_FALSE(fs::exists(fs::symlink_status(entry)));
            }
            EXPECT_EQ(fs::exists(file), hadFile) << "the file a link led to went";
            struct stat pipeInfo {};
            ASSERT_EQ(::lstat(pipe.c_str(), &pipeInfo), 0);
            EXPECT_TRUE(S_ISFIFO(pipeInfo.st_mode)) << "the pipe a link led to was replaced";
        }
    }
}

TEST_F(AutostartTest, MessagesStayOneLineWhateverTheFolderIsCalled)
{
    // turn() picks up the new folder, while entry still names the one from SetUp(). The message
    // has to spell the newline and the escape byte out as \n and \x1b.
    config = dir + "/new\nline\x1b[2J";
    const Result<std::string> on = turn(true);
    ASSERT_TRUE(on.ok()) << on.message();
    EXPECT_TRUE(isOneLine(*on)) << *on;
    EXPECT_NE(on->find("/new\\nline\\x1b[2J/autostart/myclock.desktop"), std::string::npos) << *on;
    const Result<std::string> off = turn(false);
    ASSERT_TRUE(off.ok()) << off.message();
    EXPECT_TRUE(isOneLine(*off)) << *off;
}

// The launchers that start autostart entries, run on entries written for programs
// at awkward paths: GLib's (gio launch) runs the program, and systemd's generator
// makes a user service of it that systemd-analyze verifies, program path included.
class AutostartLaunchTest : public AutostartTest {
protected:
    static bool have(const std::string& program)
    {
        return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
    }

    // A program that writes the path it was started as to ranPath(), whole.
    std::string makeProgram(const std::string& folder, const std::string& name)
    {
        const std::string path = dir + "/bin/" + folder + "/" + name;
        const std::string ran = ranPath();
        // The script writes to a .part file and renames it, so the result appears in one piece and
        // a reader that waits only for the file to exist cannot get half a path. printf adds no
        // newline, which lets the path be compared exactly.
        writeText(path, "#!/bin/sh\nprintf '%s' \"$0\" > '" + ran + ".part' && mv '" + ran + ".part' '" + ran + "'\n");
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    // Removes the last result, launches, then looks every 20 ms for up to 10 seconds, because gio
    // may return before the program has run. A time-out gives an empty string and a failed launch
    // a text in brackets, neither of which equals a program's path.
    std::string startedWithGio(const std::string& entryPath)
    {
        const std::string ran = ranPath();
        fs::remove(ran);
        if (std::system(("gio launch '" + entryPath + "' >/dev/null 2>&1").c_str()) != 0)
            return "(gio launch failed)";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(ran) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return readText(ran);
    }

    // The unit's ExecStart line, when the generator made one that verifies.
    std::string verifiedServiceOf()
    {
        const std::string out = dir + "/generated";
        fs::remove_all(out);
        for (const char* sub : {"/normal", "/early", "/late", "/run"})
            fs::create_directories(out + sub);
        fs::permissions(out + "/run", fs::perms::owner_all);
        // XDG_CONFIG_DIRS names a folder that does not exist, which keeps entries installed for
        // the whole system out of the output. The generator gets three output folders, and the
        // service is looked for in the last.
        const std::string generate = "XDG_CONFIG_HOME='" + config + "' XDG_CONFIG_DIRS='" + dir + "/none' " + kGenerator
            + " '" + out + "/normal' '" + out + "/early' '" + out + "/late' >/dev/null 2>&1";
        if (std::system(generate.c_str()) != 0)
            return "(the generator failed)";
        for (const auto& file : fs::directory_iterator(out + "/late")) {
            if (file.path().extension() != ".service")
                continue;
            const std::string verify = "cd '" + out + "/late' && XDG_RUNTIME_DIR='" + out
                + "/run' systemd-analyze verify --user './" + file.path().filename().string() + "' >/dev/null 2>&1";
            if (std::system(verify.c_str()) != 0)
                return "(systemd-analyze verify refused the service)";
            const std::string unit = readText(file.path());
            // start is the newline before ExecStart, hence the + 1 and the - 1. Without such a
            // line npos + 1 wraps to 0 and the unit's first line is returned, which fails the
            // caller's starts_with() check.
            const auto start = unit.find("\nExecStart=");
            return unit.substr(start + 1, unit.find('\n', start + 1) - start - 1);
        }
        return "(no service)";
    }

    std::string ranPath() const { return dir + "/ran"; }

    static constexpr const char* kGenerator = "/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator";
};

TEST_F(AutostartLaunchTest, GioAndSystemdStartWhatIsWritten)
{
    const bool gio = have("gio");
    const bool systemd = fs::exists(kGenerator) && have("systemd-analyze");
    // With one of the two tools present the test still runs and checks only that one.
    if (!gio && !systemd)
        GTEST_SKIP() << "neither gio nor systemd's autostart generator is here";

    // The shell commands put these names between single quotes, so a row must not hold one itself.
    // The last name ends in a space, which has to survive in both the entry and its file name.
    const struct {
        const char* folder;
        const char* name;
    } rows[] = {
        {"plain", "myclock"},
        {"my clock", "myclock"},
        {"a&b;c|d(e)<f>#g*?~h", "myclock"},
        {"a=b,c@d+e!f[g]{h}^i", "myclock"},
        {"時計", "とけい"},
        {"plain", "my clock "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.folder) + "/" + row.name);
        const std::string program = makeProgram(row.folder, row.name);
        // Rows share the name myclock, and verifiedServiceOf() takes the first service it finds,
        // so no entry of an earlier row may remain.
        fs::remove_all(config);
        const Result<std::string> on = setAutostart(true, row.name, program, config.c_str(), nullptr);
        ASSERT_TRUE(on.ok()) << on.message();
        const std::string entryPath = config + "/autostart/" + row.name + ".desktop";
        if (gio) {
            EXPECT_EQ(startedWithGio(entryPath), program) << readText(entryPath);
        }
        if (systemd) {
            const std::string service = verifiedServiceOf();
            EXPECT_TRUE(service.starts_with("ExecStart=")) << service << "\n" << readText(entryPath);
        }
    }
}

} // namespace
} // namespace maruclock
