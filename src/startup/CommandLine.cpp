/*
 * Turns the program's arguments into one CommandLine value and builds the help and version texts;
 * it prints nothing and never ends the program. parseCommandLine lets Qt split the arguments, then
 * makes its own checks in a fixed order: parser errors, stray arguments, help, version, the number
 * of commands, and last the value of the one command left. The first check that applies decides
 * the result. The option names are constants shared by the set-up, the count and the look-ups,
 * while the help table is separate, so a new option has to be added in both places.
 */
#include "CommandLine.h"

#include "base/MessageText.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>

#ifndef MARUCLOCK_VERSION
#error "MARUCLOCK_VERSION must be defined by the build"
#endif

namespace maruclock {

namespace {

// One row of the help's option list. An option without a short form carries four leading spaces in
// names, the width of "-h, ", so that the long names line up.
struct OptionText {
    const char* names;     // as shown in the help
    const char* valueName; // nullptr for a switch
    const char* description;
};

// The options in the order of the help text.
constexpr std::array<OptionText, 7> kOptions{{
    {"-h, --help", nullptr, "Print this help and exit."},
    {"-v, --version", nullptr, "Print the version and exit."},
    {"    --countdown", "MINUTES", "Start a countdown of MINUTES (1 to 32767)."},
    {"    --stop", nullptr, "Stop the running countdown."},
    {"    --settings", nullptr, "Open the settings dialog."},
    {"    --quit", nullptr, "Close the running clock, saving its settings."},
    {"    --autostart", "on|off", "Start the clock at login (on), or no longer (off)."},
}};

const QString kCountdown = QStringLiteral("countdown");
const QString kStop = QStringLiteral("stop");
const QString kSettings = QStringLiteral("settings");
const QString kQuit = QStringLiteral("quit");
const QString kAutostart = QStringLiteral("autostart");
const QString kSession = QStringLiteral("session");

// For actions that need no further data: command, autostartOn and error keep their defaults.
CommandLine only(CommandLine::Action action)
{
    CommandLine result;
    result.action = action;
    return result;
}

CommandLine failure(std::string why)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.error = std::move(why);
    return result;
}

// An argument as the user gave it, in quotes, on one line.
std::string quoted(const QString& text)
{
    return '\'' + messageText(text.toStdString()) + '\'';
}

// The argument as the user typed it for an option the parser did not know.
QString spelling(const QStringList& arguments, const QString& name)
{
    // Entry 0 is the program's name, and after "--" nothing is an option. Dashes and a value are
    // left out of the comparison but the dashes stay in the answer: for the name "foo", the
    // argument "-foo=3" gives "-foo".
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        QString bare = argument;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (bare.section(QLatin1Char('='), 0, 0) == name)
            return argument.section(QLatin1Char('='), 0, 0);
    }
    return QStringLiteral("--") + name;
}

// Accepts plain decimal digits only. from_chars skips no spaces and takes no plus sign, so " 5"
// and "+5" fail; "5x" stops before the end, "-5" and "0" fail the range, and a number too large
// for int sets the error.
std::optional<std::int16_t> minutesOf(const QString& text)
{
    const std::string digits = text.toStdString();
    int minutes = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), minutes);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()
        || minutes < ClockCommand::kMinMinutes || minutes > ClockCommand::kMaxMinutes)
        return std::nullopt;
    // The range check above makes this cast lossless: kMaxMinutes is the largest value an int16_t
    // holds.
    return static_cast<std::int16_t>(minutes);
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list.append(QString::fromLocal8Bit(argument.data(), static_cast<qsizetype>(argument.size())));
    // The parser takes the first entry as the program's name, so an empty argv is given one.
    if (list.isEmpty())
        list.append(QStringLiteral("maruclock"));

    // parse() is used below, not process(), which would print messages and exit by itself.
    QCommandLineParser parser;
    // Qt's own single-dash words (-session) stay whole words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // The value name makes the parser take the word after -session as its value. Without it the id
    // would count as a positional argument and be refused below.
    QCommandLineOption session(kSession, QString(), QStringLiteral("id"));
    session.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({help, version, QCommandLineOption(kCountdown, QString(), QStringLiteral("minutes")),
        QCommandLineOption(kStop), QCommandLineOption(kSettings), QCommandLineOption(kQuit),
        QCommandLineOption(kAutostart, QString(), QStringLiteral("on|off")), session});

    if (!parser.parse(list)) {
        // Only the first unknown option is reported. The parser gives its name without dashes, so
        // spelling() looks up how it was typed.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return failure("unknown option " + quoted(spelling(list, unknown.first())));
        // Qt words its errors as whole sentences. Dropping the full stop and the capital lets the
        // text follow the program's name and a colon: "Missing value after '--countdown'." becomes
        // "missing value after '--countdown'".
        QString text = parser.errorText();
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        if (!text.isEmpty())
            text[0] = text[0].toLower();
        return failure(messageText(text.toStdString()));
    }
    // The value of --countdown is not positional, so "--countdown 5" passes here while a bare "5"
    // is refused.
    if (!parser.positionalArguments().isEmpty())
        return failure("unexpected argument " + quoted(parser.positionalArguments().first()));
    // Help and version come before the count of commands, so "--help --stop --quit" still prints
    // the help. With both given, help wins. An unknown option beside them has already failed
    // above.
    if (parser.isSet(help))
        return only(CommandLine::Action::Help);
    if (parser.isSet(version))
        return only(CommandLine::Action::Version);

    // optionNames() has an entry for each time an option was given, so "--stop --stop" counts 2
    // and is refused like "--stop --quit". Session, help and version add nothing.
    int commands = 0;
    for (const QString& name : parser.optionNames())
        commands += name == kCountdown || name == kStop || name == kSettings || name == kQuit || name == kAutostart;
    if (commands > 1)
        return failure("give one command at a time: --countdown, --stop, --settings, --quit or --autostart");

    // Starts as RunClock with Activate, which is the answer when no command is given. At most one
    // branch below can apply, so their order does not matter.
    CommandLine result;
    if (parser.isSet(kCountdown)) {
        const QString value = parser.value(kCountdown);
        const auto minutes = minutesOf(value);
        if (!minutes)
            return failure("--countdown takes a whole number of minutes from 1 to 32767, not " + quoted(value));
        result.command = {ClockCommand::Kind::Countdown, *minutes};
    } else if (parser.isSet(kStop)) {
        result.command.kind = ClockCommand::Kind::Stop;
    } else if (parser.isSet(kSettings)) {
        result.command.kind = ClockCommand::Kind::Settings;
    } else if (parser.isSet(kQuit)) {
        result.command.kind = ClockCommand::Kind::Quit;
    } else if (parser.isSet(kAutostart)) {
        // The comparison is exact: "On" or an empty value is an error, not a guess at off.
        const QString value = parser.value(kAutostart);
        if (value != QLatin1String("on") && value != QLatin1String("off"))
            return failure("--autostart takes on or off, not " + quoted(value));
        result.action = CommandLine::Action::Autostart;
        result.autostartOn = value == QLatin1String("on");
    }
    return result;
}

std::string helpText(const std::string& name)
{
    std::string text = "Usage: " + name + " [--countdown MINUTES | --stop | --settings | --quit]\n"
        "       " + name + " --autostart on|off\n"
        "       " + name + " --help | --version\n"
        "\n"
        "An analog desktop clock. Only one runs for each user and executable name:\n"
        "started again, it hands its command to the running clock and exits, and\n"
        "without a command it brings the running clock to the front. A command given\n"
        "while no clock runs starts the clock first (--quit then does nothing).\n"
        "\n"
        "Options:\n";
    for (const OptionText& option : kOptions) {
        std::string left = std::string("  ") + option.names;
        if (option.valueName != nullptr)
            left += std::string(" ") + option.valueName;
        // Descriptions start in column 27, counted from 0. The longest left part, "
        // --countdown MINUTES", has 25 characters and just fits with its two spaces; a longer one
        // would push its own description right and still keep two spaces.
        left.resize(std::max<std::size_t>(left.size() + 2, 27), ' ');
        text += left + option.description + "\n";
    }
    text += "\nExit status: 0 done, 1 the clock could not start or did not take the\n"
            "command, or the autostart entry was left as it was, 2 the command line\n"
            "was not understood.\n";
    return text;
}

// MARUCLOCK_VERSION has to expand to a string, quotes included, as it is appended to one here.
std::string versionText(const std::string& name)
{
    return name + " " + MARUCLOCK_VERSION;
}

} // namespace maruclock
