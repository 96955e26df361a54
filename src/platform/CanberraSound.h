#pragma once

#include "SoundBackend.h"

namespace maruclock {

// The sound theme's "bell" event (stereo/bell.oga of the freedesktop theme) through
// libcanberra, that is through the desktop's sound server. The library is loaded
// with dlopen at the first open(), not linked: most runs of the clock never beep,
// and it brings Vorbis, Ogg, ltdl and tdb with it. Without it open() fails and the
// caller rings another bell.
class CanberraSound : public SoundBackend {
public:
    CanberraSound() = default;
    ~CanberraSound() override;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    bool open() override;
    bool play() override;
    void close() override;

private:
    void* m_Context = nullptr; // the library's ca_context, while open
};

} // namespace maruclock
