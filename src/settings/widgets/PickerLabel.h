#pragma once

#include "BorderedLabel.h"

namespace maruclock {

// A bordered label that opens a picker: a colour swatch or the font sample of the
// settings dialog. A double-click, or Space while it has the focus, asks for the
// picker; Enter is left to the dialog, whose default button it presses. It is a tab
// stop, shows a pointing hand, and draws a dotted focus frame inside its border in
// its text colour, which the dialog keeps readable on the label's background. To
// assistive technology it is a button named by its accessible name, whose press
// asks for the picker.
class PickerLabel : public BorderedLabel {
    Q_OBJECT

public:
    // hint: how to open the picker, its tooltip and accessible description.
    PickerLabel(const QString& hint, QWidget* parent);

signals:
    void pickRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace maruclock
