#pragma once

#include "base/Result.h"
#include "settings/FileDescriptor.h"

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
    // The lock file of name, in the first of folders that is a folder, not a link, of
    // this user's that no one else may enter, and locked unless another copy holds
    // it. With neither folder there is no lock file, and the failure says why: files
    // another user put there must never let two copies run.
    static Result<SingleInstance> lock(std::string_view name, const LockFolders& folders = LockFolders::ofThisUser());

    // This copy holds the lock, for as long as the object lives; else another does.
    bool first() const { return m_First; }

    // The process id that the copy holding the lock wrote into it once it had it;
    // nothing while it has not yet.
    std::optional<long> holderProcessId() const;

private:
    SingleInstance(FileDescriptor file, bool first) : m_File(std::move(file)), m_First(first) {}

    FileDescriptor m_File;
    bool m_First;
};

} // namespace maruclock
