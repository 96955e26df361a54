/*
 * Turns clock commands and their replies into single lines of text and back. Both directions of a
 * request use the kMethods table, so a name changed there changes for sender and receiver alike.
 * The encoders end a line with a newline; the decoders expect it already removed and return
 * nothing for a line they do not know.
 */
#include "ClockCommand.h"

#include <array>
#include <charconv>
#include <utility>

namespace maruclock {

namespace {

constexpr std::array<std::pair<ClockCommand::Kind, const char*>, 5> kMethods{{
    {ClockCommand::Kind::Activate, "Activate"},
    {ClockCommand::Kind::Countdown, "StartCountdown"},
    {ClockCommand::Kind::Stop, "StopCountdown"},
    {ClockCommand::Kind::Settings, "OpenSettings"},
    {ClockCommand::Kind::Quit, "Quit"},
}};

constexpr std::string_view kOk = "ok";
// The closing space belongs to the prefix: "refused " decodes to an empty reason, while "refused"
// is no reply at all.
constexpr std::string_view kRefused = "refused ";

} // namespace

const char* methodName(ClockCommand::Kind kind)
{
    for (const auto& [k, name] : kMethods) {
        if (k == kind)
            return name;
    }
    // Reached only for a kind that the table lacks.
    return "Activate";
}

// A countdown of 5 minutes becomes "StartCountdown 5" and a newline. The range is not checked here
// but in decodeRequest.
std::string encodeRequest(const ClockCommand& command)
{
    std::string line = methodName(command.kind);
    if (command.kind == ClockCommand::Kind::Countdown) {
        line += ' ';
        line += std::to_string(command.minutes);
    }
    return line + "\n";
}

std::optional<ClockCommand> decodeRequest(std::string_view line)
{
    const auto space = line.find(' ');
    const std::string_view method = line.substr(0, space);
    // The npos case is kept apart because npos + 1 wraps to 0, which would make the whole line the
    // argument.
    const std::string_view argument = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    for (const auto& [kind, name] : kMethods) {
        if (method != name)
            continue;
        // The other methods take no argument, and even a trailing space, as in "Quit ", is
        // refused.
        if (kind != ClockCommand::Kind::Countdown)
            return argument.empty() && space == std::string_view::npos ? std::optional(ClockCommand{kind, 0}) : std::nullopt;
        int minutes = 0;
        const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), minutes);
        // from_chars stops at the first character that is no digit, so "5x" is caught by end, and
        // a number too large for int by error.
        if (error != std::errc() || end != argument.data() + argument.size() || argument.empty()
            || minutes < ClockCommand::kMinMinutes || minutes > ClockCommand::kMaxMinutes)
            return std::nullopt;
        return ClockCommand{kind, static_cast<std::int16_t>(minutes)};
    }
    return std::nullopt;
}

std::string encodeReply(const CommandReply& reply)
{
    if (reply.accepted)
        return std::string(kOk) + "\n";
    std::string reason = reply.reason;
    // A line break in the reason would end the reply early, so each becomes a space.
    for (char& c : reason) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return std::string(kRefused) + reason + "\n";
}

std::optional<CommandReply> decodeReply(std::string_view line)
{
    if (line == kOk)
        return CommandReply{};
    if (line.starts_with(kRefused))
        return CommandReply::refused(std::string(line.substr(kRefused.size())));
    return std::nullopt;
}

} // namespace maruclock
