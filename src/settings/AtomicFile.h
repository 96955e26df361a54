#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace maruclock {

enum class ReadStatus { Read, Missing, Failed };

struct FileContents {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
};

// Reads a whole regular file.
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
