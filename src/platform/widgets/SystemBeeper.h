#pragma once

#include "base/Beeper.h"
#include "platform/SoundBell.h"

#include <QObject>

#include <functional>

namespace maruclock {

// The system beep: the desktop's bell sound, played by the sound server (the sound
// theme's "bell" event through libcanberra, loaded at the first beep). Where no
// sound server answers, it rings the X bell instead: when there is none, when it
// refuses the sound, and when the connection to it is not made within
// kAnswerDeadline (a stopped or hung server). Each beep rings one of the two, never
// both: a beep given up at the deadline is never played later, and one whose play
// request is under way by then is left to the server. beep() never waits for it.
//
// Lives on the GUI thread and is used from it alone.
class SystemBeeper : public Beeper {
public:
    using Bell = std::function<void()>;

    static constexpr int kAnswerDeadlineMs = 1000;

    // The fallback is the X bell.
    SystemBeeper();
    // fallback rings in place of the sound server, always on this thread.
    explicit SystemBeeper(Bell fallback);
    ~SystemBeeper() override;

    void beep() override;

private:
    Bell m_Fallback;
    QObject m_GuiThread; // receives the fallbacks that the sound thread asks for
    SoundBell m_Sound;   // after m_GuiThread: it stops before m_GuiThread goes
};

} // namespace maruclock
