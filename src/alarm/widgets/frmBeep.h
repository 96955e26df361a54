#pragma once

#include "alarm/Beeper.h"
#include "platform/widgets/WindowHelper.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace maruclock {

// The alarm: a modal, top-most dialog with the alarm text above an OK button that
// beeps every half second until OK is pressed. OK is its only way out; Escape and
// the window manager's close do nothing, except while the program itself ends.
class frmBeep : public QDialog {
public:
    static constexpr int kBeepIntervalMs = 500;

    // Shows the alarm and returns once it has been confirmed. Every call works on a
    // freshly made dialog.
    static void ShowEx(const QString& caption, Beeper& beeper);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit frmBeep(Beeper& beeper);
    void layOut(const QString& caption);
    void confirm();

    Beeper& m_Beeper;
    WindowHelper m_Helper;
    QLabel* lblCaption;
    QPushButton* cmdOK;
    QTimer timBeep;
    bool m_Confirmed = false;
};

} // namespace maruclock
