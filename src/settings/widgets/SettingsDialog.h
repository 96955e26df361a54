#pragma once

#include "settings/ClockSettings.h"
#include "settings/SettingsForm.h"

#include <QCoreApplication>
#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;

namespace maruclock {

class BorderedLabel;
class CountdownBar;
class Pickers;
class PickerLabel;

// The settings dialog: edits the colours, the face font, the countdown lengths, the
// alarm text and the chime switch, and writes them into the settings only on OK.
// Cancel, Escape and the close box leave the settings as they were.
//
// The dialog and its controls carry fixed object names, the controls' those of
// kSettingsDialogLayout, for tests and UI automation.
//
// Every control can be reached and used from the keyboard: Tab goes through the
// swatches, the font sample, the countdown bars, the alarm text, the chime box, OK
// and Cancel, starting at the first swatch; Space on a swatch or the sample opens
// its picker, as the double-click does. Enter is OK wherever the focus is, but on
// Cancel, which it presses, as on any focused button.
class SettingsDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    // A dialog filled from settings, in front of owner (if any), to be shown with
    // open(); the pickers must outlive it. Its result is Accepted when closed with OK.
    SettingsDialog(ClockSettings& settings, Pickers& pickers, QWidget* owner = nullptr);

private:
    void layOut();
    void fill();
    void showSwatch(SettingsForm::Swatch which);
    void showFont();
    void showCountdownLength(std::size_t index);

    void pickColour(SettingsForm::Swatch which);
    void pickFont();
    void moveScrollBar(std::size_t index, int value);
    void confirm();

    ClockSettings& m_Settings;
    Pickers& m_Pickers;
    SettingsForm m_Form;

    std::array<PickerLabel*, SettingsForm::kSwatchCount> m_Swatches;
    PickerLabel* m_FontSample;
    std::array<CountdownBar*, SettingsForm::kCountdownCount> m_CountdownBars;
    std::array<BorderedLabel*, SettingsForm::kCountdownCount> m_CountdownLabels;
    QLineEdit* m_AlarmText;
    QCheckBox* m_HourlyChime;
};

} // namespace maruclock
