#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace maruclock {

// Holds a window's input while a dialog of its waits for the user, as Qt holds a
// window's input for a modal dialog: no mouse, keyboard, wheel or touch input and no
// close from the window manager reach it, and a click on it brings the dialog to the
// front with the keyboard. For a dialog that must not take the keyboard as it appears
// and so cannot be modal (Qt's X11 platform activates every modal window it shows).
class InputHold : public QObject {
public:
    // Lives as owner's child.
    explicit InputHold(QWidget& owner);
    ~InputHold() override;

    // Holds the owner's input from now until dialog is closed (hidden, not minimised)
    // or destroyed. Calls recalled each time a click on the owner brings the dialog
    // to the front.
    void hold(QWidget& dialog, std::function<void()> recalled = {});
    // The dialog the owner waits for; none when it is free.
    QWidget* dialog() const { return m_Dialog; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void release();

    QWidget& m_Owner;
    QPointer<QWidget> m_Dialog;
    std::function<void()> m_Recalled;
    bool m_Holding = false; // the application's events filtered, until the dialog goes
};

} // namespace maruclock
