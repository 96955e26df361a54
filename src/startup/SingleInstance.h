#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace maruclock {

// Where the lock files go: found from the user's id, never from the environment, so
// that starts with another XDG_RUNTIME_DIR or TMPDIR still find one another.
struct LockFolders {
    // The user's runtime folder that the login made, /run/user/<uid>; never made here.
    std::string runtime;
    // When that is missing or not private: /tmp/maruclock-<uid>, made when missing.
    std::string fallback;

    static LockFolders ofThisUser();
};

// One running copy per user and executable name, decided by an advisory lock on the
// file <name>.lock. The kernel drops the lock when its holder ends, however it ends,
// so a crashed run never blocks the next start.
class SingleInstance {
public:
    enum class Outcome {
        First,       // this copy holds the lock for as long as the object lives
        AlreadyRunning,
        Unknown,     // no lock could be made (see problem())
    };

    // The lock goes into the first of folders that is a folder, not a link, of this
    // user's that no one else may enter. With neither no lock is made (Unknown), so
    // that files another user put there can never let two copies run.
    explicit SingleInstance(std::string_view name, const LockFolders& folders = LockFolders::ofThisUser());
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
