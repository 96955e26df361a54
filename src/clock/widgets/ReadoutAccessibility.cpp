/*
 * Sets a window's accessible name and description, remembering the last values so that a repeated
 * call leaves the window alone.
 */
#include "ReadoutAccessibility.h"

#include <QAccessible>
#include <QWidget>

namespace maruclock {

void ReadoutAccessibility::show(const std::string& readout, bool countdown)
{
    if (m_Shown && readout == m_Readout && countdown == m_Countdown)
        return;
    // True on the first call too, so clock mode gets its description although m_Countdown starts
    // false.
    const bool modeChanged = !m_Shown || countdown != m_Countdown;
    m_Shown = true;
    m_Readout = readout;
    m_Countdown = countdown;

    // Each setter announces its own change.
    m_Window.setAccessibleName(QString::fromStdString(readout));
    if (modeChanged)
        m_Window.setAccessibleDescription(countdown ? tr("残り秒数") : tr("時刻"));
}

} // namespace maruclock
