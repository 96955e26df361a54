#pragma once

#include <optional>
#include "RuntimeFolder.h"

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
        Unknown,     // no lock could be made (see problem())
    };

    // lockDirectory: $XDG_RUNTIME_DIR. When that is unusable, the lock goes into a
    // folder of this user's under fallbackParent, "maruclock-<uid>". Either folder is
    // made (mode 0700) when missing and used only while it is a folder, not a link,
    // of this user's that no one else may enter; with neither no lock is made
    // (Unknown), so that files another user put there can never let two copies run.
    SingleInstance(std::string_view name, const char* lockDirectory, const std::string& fallbackParent = temporaryFolder());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Outcome outcome() const { return m_Outcome; }
    // Why no lock was made, for a message; empty otherwise.
    const std::string& problem() const { return m_Problem; }

    // The process id that the copy holding the lock wrote into it once it had it;
    // nothing while it has not yet, or when there is no lock file.
    std::optional<long> holderProcessId() const;

private:
    int m_Fd = -1;
    Outcome m_Outcome = Outcome::Unknown;
    std::string m_Problem;
};

} // namespace maruclock
