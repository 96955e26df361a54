#pragma once

#include <QElapsedTimer>
#include <QObject>

class QWidget;

namespace maruclock {

// Shows a window that the user did not ask for (an alarm, a window restored by the
// program itself) without taking the keyboard from the application in use: it asks
// the window manager not to give the window the keyboard (markNextMapNotByTheUser).
// A window manager that gives it the keyboard as it maps it all the same (icewm,
// fluxbox, openbox for a window restored from minimised) is answered by handing the keyboard back to the window that had
// it, should the window get it within a second; the keys it gets meanwhile are
// dropped, so that typing meant for that application never confirms anything here.
// Call just before showing the window.
void keepKeyboardWhereItIs(QWidget& window);

// The hand-back above, for the second from its making on; lives as window's child
// and goes once that is over.
class KeyboardKeeper : public QObject {
public:
    explicit KeyboardKeeper(QWidget& window);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void stop();

    QWidget& m_Window;
    unsigned m_HadKeyboard = 0; // X window id; 0 for none
    QElapsedTimer m_Since;
};

} // namespace maruclock
