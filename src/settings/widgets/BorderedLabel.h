#pragma once

#include <QLabel>

namespace maruclock {

// A label with a single-line border, drawn in the palette's shadow colour so that it
// stays the same whatever background and text colours the label is given. Reports
// double-clicks of the left button.
class BorderedLabel : public QLabel {
    Q_OBJECT

public:
    explicit BorderedLabel(QWidget* parent = nullptr);

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace maruclock
