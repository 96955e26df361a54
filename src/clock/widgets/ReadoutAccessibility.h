#pragma once

#include <QCoreApplication>

#include <string>

class QWidget;

namespace maruclock {

// Tells assistive technology what the clock shows. The window's accessible name is
// the face's read-out, "10:33" in clock mode or the remaining seconds of a
// countdown, and its description says which of the two it is. Both change, and are
// announced, only when the text does: once a minute in clock mode, once a second
// while a countdown runs.
class ReadoutAccessibility {
    Q_DECLARE_TR_FUNCTIONS(ReadoutAccessibility)

public:
    explicit ReadoutAccessibility(QWidget& window) : m_Window(window) {}

    // After every face: the read-out it shows, and whether a countdown runs.
    void show(const std::string& readout, bool countdown);

private:
    QWidget& m_Window;
    std::string m_Readout;
    bool m_Countdown = false;
    bool m_Shown = false;
};

} // namespace maruclock
