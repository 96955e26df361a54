#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace maruclock {

// A request for the running clock, from the command line of a second start or a
// call on the command channel.
struct ClockCommand {
    enum class Kind {
        Activate,  // bring the clock to the front: a plain second start
        Countdown, // start a countdown of `minutes`
        Stop,      // stop the running countdown
        Settings,  // open the settings dialog
        Quit,      // close the clock, saving its settings
    };

    static constexpr int kMinMinutes = 1;
    static constexpr int kMaxMinutes = 32767;

    Kind kind = Kind::Activate;
    std::int16_t minutes = 0; // kMinMinutes..kMaxMinutes for Countdown, else 0

    friend bool operator==(const ClockCommand&, const ClockCommand&) = default;
};

// The method of the command channel that carries kind: "Activate",
// "StartCountdown", "StopCountdown", "OpenSettings", "Quit".
const char* methodName(ClockCommand::Kind kind);

// The local socket's request: one line, the method name and for StartCountdown its
// minutes ("StartCountdown 5\n").
std::string encodeRequest(const ClockCommand& command);
// The command of one request line (without its newline); nothing for anything
// else, a countdown out of range among it.
std::optional<ClockCommand> decodeRequest(std::string_view line);

// The clock's answer to a command: done (or queued to be done at once), or refused
// with a reason for the user.
struct CommandReply {
    bool accepted = true;
    std::string reason; // when refused

    static CommandReply refused(std::string why) { return {false, std::move(why)}; }
};

// The local socket's reply line: "ok\n" or "refused <reason>\n".
std::string encodeReply(const CommandReply& reply);
std::optional<CommandReply> decodeReply(std::string_view line);

} // namespace maruclock
