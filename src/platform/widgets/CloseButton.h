#pragma once

#include <QAbstractButton>

class QStyleOptionToolButton;

namespace maruclock {

// The caption bar's close button: the style's close icon, raised into a tool button
// under the mouse and sunk while pressed, drawn as the style draws an auto-raising
// QToolButton. QToolButton itself brings in code for menus, arrows and text that
// this button never uses; its pages cost the rectangular clock about 0.2 MiB.
class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QStyleOptionToolButton styleOption() const;
};

} // namespace maruclock
