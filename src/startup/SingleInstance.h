#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace maruclock {

// One running copy per user and executable name, decided by an advisory lock on a
// file in the user's runtime directory. The kernel drops the lock when its holder
// ends, however it ends, so a crashed run never blocks the next start.
class SingleInstance {
public:
    enum class Outcome {
        First,       // this copy holds the lock for as long as the object lives
        AlreadyRunning,
        Unknown,     // no lock could be made; the copy runs unchecked
    };

    // lockDirectory: $XDG_RUNTIME_DIR; when unusable, /tmp with the user id in the name.
    SingleInstance(std::string_view name, const char* lockDirectory);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Outcome outcome() const { return m_Outcome; }

    // The process id that the copy holding the lock wrote into it once it had it;
    // nothing while it has not yet, or when there is no lock file.
    std::optional<long> holderProcessId() const;

private:
    int m_Fd = -1;
    Outcome m_Outcome = Outcome::Unknown;
};

} // namespace maruclock
