#pragma once

namespace maruclock {

// A connection to the desktop's sound server, as a bell's sound thread drives it:
// open(), then play() for each bell, close() when a play failed or at the end.
// Each call may block for as long as the server keeps it waiting: a stopped or
// hung server never answers, so none of them is ever made on the GUI thread.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    // Connects. False when there is no sound server or driver (or no sound
    // library); the connection is then closed.
    virtual bool open() = 0;
    // Asks the open connection to play the bell; returns once the server has taken
    // the request (the sound goes on there). False when it refused.
    virtual bool play() = 0;
    // Drops the connection; the next open() starts afresh.
    virtual void close() = 0;
};

} // namespace maruclock
