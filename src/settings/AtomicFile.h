#pragma once

#include "base/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace maruclock {

// What a save puts between a file's name and the random part of its temporary
// file's name: "maruclock.ini.maruclock-save-a1B2c3". No one else names a file so,
// and only files named so are ever removed.
inline constexpr std::string_view kTemporaryMarker = ".maruclock-save-";

// The whole of the regular file at path, of at most maxBytes bytes; empty when
// there is no file there. Anything else (a larger file, a FIFO, a device, a
// directory, a file that cannot be opened) fails at once, with the reason: nothing
// waits for a writer.
Result<std::optional<std::string>> readWholeFile(const std::string& path, std::size_t maxBytes);

// Replaces the file at path with content so that at every moment, even after a
// crash, a kill or a full disk, the path holds either the old file or the new one,
// whole: the content goes to a temporary file in the same directory, is flushed to
// disk and then renamed over the old one. A symbolic link is followed, so the file it
// points to is replaced and the link stays. Missing parent directories are created
// (mode 0700). The old file's permissions are kept. Temporaries that an earlier,
// killed save left behind are removed after a save succeeds. Holds at most one
// descriptor at a time. On failure nothing was replaced.
Status writeFileAtomically(const std::string& path, std::string_view content);

} // namespace maruclock
