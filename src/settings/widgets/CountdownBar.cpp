#include "CountdownBar.h"

#include "settings/SettingsLimits.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <optional>

namespace maruclock {

namespace {

// Every step of the bar, by a key, an arrow or a click in the trough, is one
// minute: a page is a step, so that every length can be reached from either side.
constexpr int kStepMinutes = 1;

// Where a key moves the bar; nothing for a key that goes on to the dialog.
std::optional<int> positionAfterKey(const QKeyEvent& event, const QScrollBar& bar)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        return bar.value() - kStepMinutes;
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return bar.value() + kStepMinutes;
    case Qt::Key_Home:
        return bar.minimum();
    case Qt::Key_End:
        return bar.maximum();
    default:
        return std::nullopt;
    }
}

// A scroll bar whose value is the length the dialog holds, and whose value set by
// assistive technology is the user's choice.
class CountdownBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit CountdownBarAccessible(CountdownBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override
    {
        if (which == QAccessible::Value)
            return QString::number(bar()->shownLength());
        return QAccessibleWidget::text(which);
    }

    QVariant currentValue() const override { return bar()->shownLength(); }
    void setCurrentValue(const QVariant& value) override { bar()->choose(value.toInt()); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return kStepMinutes; }

private:
    CountdownBar* bar() const { return static_cast<CountdownBar*>(widget()); }
};

QAccessibleInterface* accessibleCountdownBar(const QString& className, QObject* object)
{
    if (className == QLatin1String(CountdownBar::staticMetaObject.className()))
        return new CountdownBarAccessible(static_cast<CountdownBar*>(object));
    return nullptr;
}

} // namespace

CountdownBar::CountdownBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    static const bool installed = (QAccessible::installFactory(accessibleCountdownBar), true);
    Q_UNUSED(installed);

    setRange(kMinimumCountdownMinutes, kMaximumCountdownMinutes);
    setSingleStep(kStepMinutes);
    // The page step stays Qt's, since it sets the thumb's length; onAction makes a
    // page one minute.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, &CountdownBar::onAction);
}

void CountdownBar::setShownLength(int minutes)
{
    if (minutes == m_ShownLength)
        return;
    m_ShownLength = minutes;
    QAccessibleValueChangeEvent event(this, minutes);
    QAccessible::updateAccessibility(&event);
}

void CountdownBar::choose(int position)
{
    setValue(position);
    emit chosen(value());
}

void CountdownBar::onAction(int action)
{
    // Called with the position already moved and the value not yet: a page step is
    // taken back to one minute from the value (setSliderPosition keeps it in range).
    if (action == SliderPageStepAdd)
        setSliderPosition(value() + kStepMinutes);
    else if (action == SliderPageStepSub)
        setSliderPosition(value() - kStepMinutes);
    if (action != SliderNoAction)
        emit chosen(sliderPosition());
}

void CountdownBar::keyPressEvent(QKeyEvent* event)
{
    const std::optional<int> position = positionAfterKey(*event, *this);
    if (!position) {
        // Enter, Escape and Tab go on to the dialog.
        event->ignore();
        return;
    }
    event->accept();
    choose(*position);
}

void CountdownBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    // The style draws no focus on a scroll bar; the frame goes round the thumb.
    QStyleOptionSlider bar;
    initStyleOption(&bar);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.state |= QStyle::State_KeyboardFocusChange;
    focus.rect = style()->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider, this);
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

} // namespace maruclock
