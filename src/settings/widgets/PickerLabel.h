#pragma once

#include "BorderedLabel.h"

namespace maruclock {

// A bordered label that opens a picker: a colour swatch or the font sample of the
// settings dialog. A double-click, or Enter or Space while it has the focus, asks
// for the picker; it is a tab stop, shows a pointing hand and a tooltip, and draws a
// dotted focus frame inside its border in its text colour, which the dialog keeps
// readable on the label's background. To assistive technology it is a button named
// by its accessible name, whose press asks for the picker.
class PickerLabel : public BorderedLabel {
    Q_OBJECT

public:
    PickerLabel(const QString& toolTip, QWidget* parent);

signals:
    void pickRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace maruclock
