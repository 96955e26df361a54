#include "PickerLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace maruclock {

namespace {

class PickerLabelAccessible : public QAccessibleWidget {
public:
    explicit PickerLabelAccessible(PickerLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            emit static_cast<PickerLabel*>(widget())->pickRequested();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* accessiblePickerLabel(const QString& className, QObject* object)
{
    if (className == QLatin1String(PickerLabel::staticMetaObject.className()))
        return new PickerLabelAccessible(static_cast<PickerLabel*>(object));
    return nullptr;
}

bool isPickKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Space && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

PickerLabel::PickerLabel(const QString& hint, QWidget* parent) : BorderedLabel(parent)
{
    static const bool installed = (QAccessible::installFactory(accessiblePickerLabel), true);
    Q_UNUSED(installed);

    // No text selection or links: keys and clicks are the picker's. (This also
    // sets the focus policy, so it goes first.)
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(hint);
    setAccessibleDescription(hint);
}

void PickerLabel::paintEvent(QPaintEvent*)
{
    // The caption is drawn as QLabel draws plain text without a focus policy. A
    // label that can take the focus lays its text out as a document instead, a pixel
    // higher, and the dialog would no longer look as it did.
    QPainter painter(this);
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = QStyle::visualAlignment(direction, alignment())
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
    drawBorder(painter);
    if (!hasFocus())
        return;
    // One pixel clear of the border on every side.
    painter.setPen(QPen(palette().color(foregroundRole()), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
}

void PickerLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit pickRequested();
        return;
    }
    BorderedLabel::mouseDoubleClickEvent(event);
}

void PickerLabel::keyPressEvent(QKeyEvent* event)
{
    if (isPickKey(*event)) {
        event->accept();
        // Held down, the key would open the picker again as soon as it closes.
        if (!event->isAutoRepeat())
            emit pickRequested();
        return;
    }
    BorderedLabel::keyPressEvent(event);
}

} // namespace maruclock
