#include "SystemBeeper.h"

#include "platform/CanberraSound.h"

#include <QApplication>
#include <QTimer>

namespace maruclock {

SystemBeeper::SystemBeeper() : SystemBeeper([] { QApplication::beep(); }) {}

SystemBeeper::SystemBeeper(Bell fallback)
    : m_Fallback(std::move(fallback)),
      m_Sound(std::make_unique<CanberraSound>(), [this] {
          // On the sound thread: hand the fallback over to the GUI thread.
          QMetaObject::invokeMethod(&m_GuiThread, [this] { m_Fallback(); }, Qt::QueuedConnection);
      })
{
}

SystemBeeper::~SystemBeeper() = default;

void SystemBeeper::beep()
{
    const auto handed = m_Sound.ring();
    if (!handed) {
        m_Fallback();
        return;
    }
    // Only connecting keeps a bell waiting while it can still be taken back: a
    // bell on the open connection goes straight to its play request, which is
    // left to the server.
    if (!handed->connects)
        return;
    QTimer::singleShot(kAnswerDeadlineMs, &m_GuiThread, [this, number = handed->number] {
        if (m_Sound.abandon(number))
            m_Fallback();
    });
}

} // namespace maruclock
