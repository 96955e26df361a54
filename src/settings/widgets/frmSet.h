#pragma once

#include "settings/ClockSettings.h"
#include "settings/SettingsForm.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace maruclock {

class BorderedLabel;
class Pickers;

// The settings dialog: edits the colours, the face font, the countdown lengths, the
// alarm text and the chime switch, and writes them into the settings only on OK.
// Cancel, Escape and the close box leave the settings as they were.
//
// Controls are named as in the design: lblColor0..5, lblFont, hsbTimer0..2,
// lblTimer0..2, Label1, txtCaption, chkBeep, cmdOK, cmdCancel and the frames
// fraColor, fraFont and fraTime.
class frmSet : public QDialog {
public:
    // Shows the dialog modally with the toolkit's pickers; true when closed with OK.
    static bool ShowEx(ClockSettings& settings);
    // The same with the given pickers.
    static bool ShowEx(ClockSettings& settings, Pickers& pickers);

private:
    frmSet(ClockSettings& settings, Pickers& pickers);

    void layOut();
    void fill();
    void showSwatch(int index);
    void showFont();
    void showTimer(int index);

    void lblColorDblClick(int index);
    void lblFontDblClick();
    void hsbTimerChange(int index, int value);
    void cmdOKClick();

    ClockSettings& m_Settings;
    Pickers& m_Pickers;
    SettingsForm m_Form;
    // True unless the dialog ended with OK.
    bool m_Cancel = true;

    QGroupBox* fraColor;
    QGroupBox* fraFont;
    QGroupBox* fraTime;
    std::array<BorderedLabel*, SettingsForm::kSwatchCount> lblColor;
    BorderedLabel* lblFont;
    std::array<QScrollBar*, SettingsForm::kTimerCount> hsbTimer;
    std::array<BorderedLabel*, SettingsForm::kTimerCount> lblTimer;
    QLabel* Label1;
    QLineEdit* txtCaption;
    QCheckBox* chkBeep;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

} // namespace maruclock
