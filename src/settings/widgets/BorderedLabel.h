#pragma once

#include <QLabel>

class QPainter;

namespace maruclock {

// A label with a single-line border, drawn in the palette's shadow colour so that it
// stays the same whatever background and text colours the label is given.
class BorderedLabel : public QLabel {
    Q_OBJECT

public:
    explicit BorderedLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawBorder(QPainter& painter) const;
};

} // namespace maruclock
