#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace maruclock {

// The largest settings file read, in bytes; a save that would make a larger one is
// refused, so whatever is written reads back.
inline constexpr std::size_t kMaxSettingsFileSize = 16 * 1024 * 1024;

enum class ReadStatus { Read, Missing, Failed };

struct FileContents {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
};

// Reads a whole regular file of at most kMaxSettingsFileSize bytes. Anything else (a
// larger file, a FIFO, a device, a directory) is Failed, at once: nothing waits
// for a writer.
FileContents readWholeFile(const std::string& path);

// Replaces the file at path with content so that at every moment, even after a
// crash, a kill or a full disk, the path holds either the old file or the new one,
// whole: the content goes to a temporary file in the same directory, is flushed to
// disk and then renamed over the old one. A symbolic link is followed, so the file it
// points to is replaced and the link stays. Missing parent directories are created
// (mode 0700). The old file's permissions are kept. Temporaries that an earlier,
// killed save left behind are removed after a save succeeds. False when nothing was
// replaced.
bool writeFileAtomically(const std::string& path, std::string_view content);

} // namespace maruclock
