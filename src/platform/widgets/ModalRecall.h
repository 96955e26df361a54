#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class QWidget;

namespace maruclock {

// While a modal dialog is open its owner takes no input; a click on the owner then
// brings the dialog back to the front, restored if it was minimised, as a blocked
// owner window does on other desktops. Without it a dialog minimised by the window
// manager (neither dialog is in the task bar) would leave the owner looking frozen.
class ModalRecall : public QObject, private QAbstractNativeEventFilter {
public:
    // Watches the presses on owner's platform window; lives as owner's child.
    explicit ModalRecall(QWidget& owner);
    ~ModalRecall() override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    QWidget& m_Owner;
    std::uint8_t m_XinputOpcode; // 0 without XInput 2
};

// Shows a dialog again in front of the others: restored, raised and activated.
void bringToFront(QWidget& dialog);

} // namespace maruclock
