#pragma once

#include "alarm/AlarmLayout.h"
#include "base/Beeper.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace maruclock {

// The alarm: a modal, top-most dialog with the alarm text above an OK button that
// beeps every half second until OK is pressed. OK is its only way out; Escape and
// the window manager's close do nothing, except while the program itself ends.
//
// Named frmBeep, with the controls lblCaption and cmdOK, for tests and UI automation.
class AlarmDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(AlarmDialog)

public:
    static constexpr int kBeepIntervalMs = 500;

    // Shows the alarm and returns once it has been confirmed. Every call works on a
    // freshly made dialog.
    // owner: the window the alarm belongs to (it stays in front of it), or none.
    static void run(const QString& text, Beeper& beeper, QWidget* owner = nullptr);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AlarmDialog(Beeper& beeper, QWidget* owner);
    // What the text needs, in twips, wrapped at widestPixels at most.
    TwipsSize textSize(const QString& text, int widestPixels) const;
    void layOut(const QString& text);
    void confirm();

    Beeper& m_Beeper;
    QLabel* m_Text;
    QPushButton* m_OkButton;
    QTimer m_BeepTimer;
    bool m_Confirmed = false;
};

} // namespace maruclock
