#pragma once

#include "alarm/AlarmLayout.h"
#include "base/Beeper.h"

#include <QCoreApplication>
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace maruclock {

// The alarm: a top-most dialog with the alarm text above an OK button that beeps
// every half second, from half a second after it is shown until OK is pressed. OK is
// its only way out; Escape and the window manager's close do nothing, except while
// the program itself ends. finished() tells that it was confirmed.
//
// It appears on every desktop, so that it shows on the one in view wherever its
// owner is, and without taking the keyboard, so that typing meant for the
// application in use never confirms it: the user goes to it (a click, the window
// manager's keys) to confirm it. So it is not modal, since Qt activates a modal
// window as it shows it; its owner holds its own input meanwhile.
//
// The dialog, its text, its button and its beep timer carry object names (set in
// the constructor) for tests and UI automation.
class AlarmDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(AlarmDialog)

public:
    static constexpr int kBeepIntervalMs = 500;

    // owner: the window the alarm is about, on whose screen it appears; or none.
    AlarmDialog(const QString& text, Beeper& beeper, QWidget* owner = nullptr);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the text needs, in twips, wrapped at widestPixels at most.
    TwipsSize textSize(const QString& text, int widestPixels) const;
    void layOut(const QString& text);
    void confirm();

    Beeper& m_Beeper;
    QLabel* m_Text;
    QPushButton* m_OkButton;
    QTimer* m_BeepTimer;
    bool m_Confirmed = false;
};

} // namespace maruclock
