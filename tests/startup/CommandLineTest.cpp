/*
 * Checks the text side of starting the program: arguments are parsed into an action, help and
 * version texts are built, outside text is escaped and shortened for messages, and executable
 * names become bus service names. Parsing is covered by a table whose rows pair arguments with the
 * expected action, command or error fragment, and one parameterised test checks them row by row.
 * The remaining tests are separate and keep no state between them, so their order does not matter.
 * Escaping returns in several places, because a user's argument and the program's own name both
 * end up in printed messages.
 */
#include "base/MessageText.h"
#include "startup/ClockCommand.h"
#include "startup/CommandLine.h"
#include "startup/InstanceAddress.h"
#include "startup/StandaloneCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace maruclock {
namespace {

using Action = CommandLine::Action;
using Kind = ClockCommand::Kind;

// The fields after action have defaults, so a row spells out only what its action uses. The test
// compares command only for Action::RunClock and autostartOn only for Action::Autostart; a value
// given in another kind of row is not checked.
struct ParseCase {
    const char* name;
    std::vector<std::string> arguments; // without the program's name
    Action action;
    ClockCommand command = {};
    bool autostartOn = false;
    const char* errorPart = nullptr; // for Action::Error, a part of the message
};

class CommandLineTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineTable, ParsesToTheCommandOrAnError)
{
    const ParseCase& row = GetParam();
    // parseCommandLine expects the program's name as the first element, as in argv, so it is put
    // before the row's own arguments.
    std::vector<std::string> arguments{"maruclock"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const CommandLine parsed = parseCommandLine(arguments);
    // The parser's message is streamed along, so a row that is rejected unexpectedly shows the
    // reason.
    EXPECT_EQ(parsed.action, row.action) << parsed.error;
    if (row.action == Action::RunClock) {
        EXPECT_EQ(parsed.command, row.command);
    }
    if (row.action == Action::Autostart) {
        EXPECT_EQ(parsed.autostartOn, row.autostartOn);
    }
    if (row.errorPart != nullptr) {
        EXPECT_NE(parsed.error.find(row.errorPart), std::string::npos) << parsed.error;
        // Without the cast, a byte from 0x80 up would be negative where char is signed and would
        // count as a control character.
        EXPECT_TRUE(std::none_of(parsed.error.begin(), parsed.error.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20; })) << "not one line: " << parsed.error;
        // The message puts words of its own around the shown argument, hence twice the limit. The
        // rows with 128 KiB arguments would go far beyond it if the argument were repeated whole.
        EXPECT_LT(parsed.error.size(), 2 * kMaxShownBytes) << parsed.error;
    }
}

// The lambda at the end turns each row's name into the test's name, so names must be unique and
// hold only letters, digits and underscores. The minutes rows sit around the range's ends: 1 and
// 32767 pass, 0 and 40000 do not, and "007" is read as 7. The twenty-digit number does not fit in
// 64 bits and must still give the range message instead of wrapping to some accepted value.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTable, ::testing::Values(
    ParseCase{"Nothing", {}, Action::RunClock, {Kind::Activate, 0}},
    ParseCase{"ShortHelp", {"-h"}, Action::Help},
    ParseCase{"LongHelp", {"--help"}, Action::Help},
    ParseCase{"HelpBeforeACommand", {"--help", "--stop"}, Action::Help},
    ParseCase{"ShortVersion", {"-v"}, Action::Version},
    ParseCase{"LongVersion", {"--version"}, Action::Version},
    ParseCase{"Countdown", {"--countdown", "5"}, Action::RunClock, {Kind::Countdown, 5}},
    ParseCase{"CountdownWithEquals", {"--countdown=90"}, Action::RunClock, {Kind::Countdown, 90}},
    ParseCase{"ShortestCountdown", {"--countdown", "1"}, Action::RunClock, {Kind::Countdown, 1}},
    ParseCase{"LongestCountdown", {"--countdown", "32767"}, Action::RunClock, {Kind::Countdown, 32767}},
    ParseCase{"LeadingZeros", {"--countdown", "007"}, Action::RunClock, {Kind::Countdown, 7}},
    ParseCase{"Stop", {"--stop"}, Action::RunClock, {Kind::Stop, 0}},
    ParseCase{"Settings", {"--settings"}, Action::RunClock, {Kind::Settings, 0}},
    ParseCase{"Quit", {"--quit"}, Action::RunClock, {Kind::Quit, 0}},
    ParseCase{"AutostartOn", {"--autostart", "on"}, Action::Autostart, {}, true},
    ParseCase{"AutostartOff", {"--autostart=off"}, Action::Autostart, {}, false},
    // A session manager restarts the clock with Qt's own option.
    ParseCase{"QtSession", {"-session", "10abc_1"}, Action::RunClock, {Kind::Activate, 0}},
    ParseCase{"ZeroMinutes", {"--countdown", "0"}, Action::Error, {}, false, "not '0'"},
    ParseCase{"NegativeMinutes", {"--countdown", "-5"}, Action::Error, {}, false, "from 1 to 32767"},
    ParseCase{"TooManyMinutes", {"--countdown", "40000"}, Action::Error, {}, false, "not '40000'"},
    ParseCase{"HugeMinutes", {"--countdown", "99999999999999999999"}, Action::Error, {}, false, "from 1 to 32767"},
    ParseCase{"WordForMinutes", {"--countdown", "abc"}, Action::Error, {}, false, "not 'abc'"},
    ParseCase{"FractionOfMinutes", {"--countdown", "2.5"}, Action::Error, {}, false, "not '2.5'"},
    ParseCase{"PlusSign", {"--countdown", "+5"}, Action::Error, {}, false, "not '+5'"},
    ParseCase{"SpaceInMinutes", {"--countdown", " 5"}, Action::Error, {}, false, "from 1 to 32767"},
    ParseCase{"EmptyMinutes", {"--countdown="}, Action::Error, {}, false, "from 1 to 32767"},
    ParseCase{"MissingMinutes", {"--countdown"}, Action::Error, {}, false, "--countdown"},
    ParseCase{"UnknownLong", {"--bogus"}, Action::Error, {}, false, "unknown option '--bogus'"},
    ParseCase{"UnknownShort", {"-x"}, Action::Error, {}, false, "unknown option '-x'"},
    ParseCase{"UnknownWithValue", {"--colour=red"}, Action::Error, {}, false, "unknown option '--colour'"},
    ParseCase{"Positional", {"5"}, Action::Error, {}, false, "unexpected argument '5'"},
    ParseCase{"TwoCommands", {"--stop", "--quit"}, Action::Error, {}, false, "one command at a time"},
    ParseCase{"SameCommandTwice", {"--countdown", "5", "--countdown", "6"}, Action::Error, {}, false, "one command"},
    ParseCase{"AutostartAndACommand", {"--autostart", "on", "--stop"}, Action::Error, {}, false, "one command"},
    ParseCase{"AutostartMaybe", {"--autostart", "maybe"}, Action::Error, {}, false, "on or off, not 'maybe'"},
    ParseCase{"AutostartCapitals", {"--autostart", "ON"}, Action::Error, {}, false, "on or off"},
    // Whatever an argument holds, the message stays one line of a readable length.
    ParseCase{"NewlineInAnOption", {"--bo\ngus"}, Action::Error, {}, false, "unknown option '--bo\\ngus'"},
    ParseCase{"EscapeInMinutes", {"--countdown", "5\x1b[2J"}, Action::Error, {}, false, "not '5\\x1b[2J'"},
    ParseCase{"NewlineAfterOn", {"--autostart", "on\n"}, Action::Error, {}, false, "not 'on\\n'"},
    ParseCase{"HugeArgument", {std::string(128 * 1024, 'x')}, Action::Error, {}, false, "...[131072 bytes]'"},
    ParseCase{"HugeUnknownOption", {"--" + std::string(128 * 1024, 'y')}, Action::Error, {}, false, "bytes]'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineText, HelpNamesEveryOptionAndVersionTheProjectVersion)
{
    // A name other than "maruclock" shows that both texts use the name handed in and not a fixed
    // one.
    const std::string help = helpText("myclock");
    for (const char* option : {"-h, --help", "-v, --version", "--countdown MINUTES", "--stop", "--settings", "--quit",
             "--autostart on|off", "Usage: myclock"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(help.find("session"), std::string::npos) << "Qt's option is not ours to show";
    EXPECT_EQ(versionText("myclock"), std::string("myclock ") + MARUCLOCK_VERSION);
}

TEST(MessageText, OutsideTextIsShownOnOneLineAndShortened)
{
    // Control characters become \n, \t, \r or \x and two hex digits. A backslash is doubled, or a
    // real backslash followed by n would look like an escaped newline. The bytes c2 85 are valid
    // UTF-8 for the control character U+0085 and are shown as one code point, while bytes that are
    // not valid UTF-8 are shown one by one. The last row has exactly kMaxShownBytes bytes and
    // stays uncut.
    const struct {
        std::string text;
        std::string shown;
    } rows[] = {
        {"/opt/my clock/時計", "/opt/my clock/時計"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"next\xc2\x85line", "next\\u0085line"},
        {"\xff\xfe \xc0\xaf", "\\xff\\xfe \\xc0\\xaf"},
        {std::string(kMaxShownBytes, 'a'), std::string(kMaxShownBytes, 'a')},
    };
    for (const auto& row : rows)
        EXPECT_EQ(messageText(row.text), row.shown) << row.text;

    // The number in brackets counts the bytes of the input, 128 * 1024 = 131072, not the bytes
    // left out.
    const std::string huge = messageText(std::string(128 * 1024, 'a'));
    EXPECT_EQ(huge, std::string(kMaxShownBytes, 'a') + "...[131072 bytes]");
    // Cut between characters and escapes, never inside one: each "時\n" is shown in 5 bytes.
    std::string wide;
    std::string shownPart;
    for (int i = 0; i < 1000; ++i) {
        // Each round adds 4 bytes of input, 3 for the character and 1 for the newline, but 5 shown
        // bytes, since the newline becomes two characters. After 1000 rounds the input has the
        // 4000 bytes named below.
        wide += "時\n";
        // Only whole pairs are expected. That fits a limit that leaves fewer than 3 bytes over
        // when divided by 5; with 3 or 4 left, one more 時 would still go in before the cut.
        if (i < static_cast<int>(kMaxShownBytes / 5))
            shownPart += "時\\n";
    }
    EXPECT_EQ(messageText(wide), shownPart + "...[4000 bytes]");
}

TEST(StandaloneCommands, TheProgramsNameIsShownOnOneLineToo)
{
    testing::internal::CaptureStderr();
    // The name goes in twice: as the first argument for the parser and on its own for the message.
    const auto status = runStandaloneCommand(parseCommandLine({"my\nclock", "--bogus"}), "my\nclock");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    // The whole output is compared, so the name must be escaped in both places, before the colon
    // and in the hint about --help.
    EXPECT_EQ(printed, "my\\nclock: unknown option '--bogus' (see my\\nclock --help)\n");
}

TEST(BusServiceName, EachExecutableNameHasAValidNameOfItsOwn)
{
    EXPECT_EQ(busServiceName("maruclock"), "io.github.maruclock.Maruclock");
    EXPECT_EQ(busServiceName("myclock"), "io.github.maruclock.Maruclock.myclock");
    // A byte that is not a letter or digit becomes an underscore and its two hex digits: '-' is
    // 2D. The underscore is itself escaped as _5F, or a program called my_2Dclock would share its
    // service name with my-clock. A leading digit is escaped as well, so 2clock starts with _32.
    EXPECT_EQ(busServiceName("my-clock"), "io.github.maruclock.Maruclock.my_2Dclock");
    EXPECT_EQ(busServiceName("my_clock"), "io.github.maruclock.Maruclock.my_5Fclock");
    EXPECT_EQ(busServiceName("2clock"), "io.github.maruclock.Maruclock._32clock");
    EXPECT_EQ(busServiceName("maruclock.old"), "io.github.maruclock.Maruclock.maruclock_2Eold");
    EXPECT_EQ(busServiceName("時計"), "io.github.maruclock.Maruclock._E6_99_82_E8_A8_88");

    // The prefix with its dot takes 30 bytes, so 230 more would make 260, over the 255 that D-Bus
    // allows for a name.
    const std::string longName(230, 'x');
    const std::string hashed = busServiceName(longName);
    EXPECT_LE(hashed.size(), 255u);
    // No escape can start with _h, as h is not a hex digit, so a hashed name cannot be mistaken
    // for an escaped one.
    EXPECT_TRUE(hashed.starts_with("io.github.maruclock.Maruclock._h")) << hashed;
    // The two long names differ only in length; cutting them off would give both the same service
    // name.
    EXPECT_NE(hashed, busServiceName(std::string(231, 'x')));
    // Bus name elements: [A-Za-z0-9_], not starting with a digit.
    for (const std::string& name : {hashed, busServiceName("a b/c:d"), busServiceName("-")}) {
        const std::string last = name.substr(name.rfind('.') + 1);
        EXPECT_FALSE(last.empty() || (last[0] >= '0' && last[0] <= '9')) << name;
        EXPECT_EQ(last.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
            std::string::npos) << name;
    }
}

} // namespace
} // namespace maruclock
