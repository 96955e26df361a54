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
    const auto number = m_Sound.ring();
    if (!number) {
        m_Fallback();
        return;
    }
    QTimer::singleShot(kAnswerDeadlineMs, &m_GuiThread, [this, number] {
        if (m_Sound.abandon(*number))
            m_Fallback();
    });
}

} // namespace maruclock
