#include "SettingsDialog.h"

#include "Pickers.h"
#include "BorderedLabel.h"
#include "platform/widgets/QtColour.h"
#include "platform/widgets/QtFont.h"
#include "platform/widgets/ScreenTwips.h"
#include "platform/widgets/X11Window.h"
#include "settings/SettingsDialogLayout.h"
#include "settings/SettingsLimits.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <memory>

namespace maruclock {

namespace {

constexpr std::array<const char*, SettingsForm::kSwatchCount> kSwatchCaptions{
    "縁色", "前景色", "背景色", "時針", "分針", "秒針"};

QString indexedName(const char* name, std::size_t index)
{
    return QString::fromLatin1(name) + QString::number(index);
}

template <typename Widget>
Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

SettingsForm::Swatch swatchAt(std::size_t index)
{
    return static_cast<SettingsForm::Swatch>(index);
}

} // namespace

bool SettingsDialog::run(ClockSettings& settings, QWidget* owner)
{
    StandardPickers pickers;
    return run(settings, pickers, owner);
}

bool SettingsDialog::run(ClockSettings& settings, Pickers& pickers, QWidget* owner)
{
    // Every call works on a freshly made dialog, filled from the settings.
    const std::unique_ptr<SettingsDialog> dialog(new SettingsDialog(settings, pickers, owner));
    dialog->layOut();
    dialog->fill();
    dialog->exec();
    return dialog->m_Confirmed;
}

SettingsDialog::SettingsDialog(ClockSettings& settings, Pickers& pickers, QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_Settings(settings),
      m_Pickers(pickers),
      m_Form(settings)
{
    setObjectName(QStringLiteral("frmSet"));
    setWindowTitle(QStringLiteral("設定"));
    setModal(true);
    auto* colourFrame = named(new QGroupBox(QStringLiteral("配色"), this), QStringLiteral("fraColor"));
    auto* fontFrame = named(new QGroupBox(QStringLiteral("フォント"), this), QStringLiteral("fraFont"));
    auto* countdownFrame = named(new QGroupBox(QStringLiteral("タイマー(分)"), this), QStringLiteral("fraTime"));

    for (std::size_t i = 0; i < m_Swatches.size(); ++i) {
        auto* swatch = named(new BorderedLabel(colourFrame), indexedName("lblColor", i));
        swatch->setText(QString::fromUtf8(kSwatchCaptions[i]));
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setAutoFillBackground(true);
        connect(swatch, &BorderedLabel::doubleClicked, this, [this, i] { pickColour(swatchAt(i)); });
        m_Swatches[i] = swatch;
    }

    m_FontSample = named(new BorderedLabel(fontFrame), QStringLiteral("lblFont"));
    m_FontSample->setText(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12"));
    connect(m_FontSample, &BorderedLabel::doubleClicked, this, &SettingsDialog::pickFont);

    for (std::size_t i = 0; i < m_CountdownBars.size(); ++i) {
        auto* bar = named(new QScrollBar(Qt::Horizontal, countdownFrame), indexedName("hsbTimer", i));
        bar->setRange(kMinimumCountdownMinutes, kMaximumCountdownMinutes);
        bar->setSingleStep(1);
        // The label follows the thumb while it is dragged.
        bar->setTracking(true);
        m_CountdownBars[i] = bar;

        auto* label = named(new BorderedLabel(countdownFrame), indexedName("lblTimer", i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_CountdownLabels[i] = label;
    }

    named(new QLabel(QStringLiteral("経過時の表示"), countdownFrame), QStringLiteral("Label1"));
    m_AlarmText = named(new QLineEdit(countdownFrame), QStringLiteral("txtCaption"));
    m_HourlyChime = named(new QCheckBox(QStringLiteral("ビープで時報"), this), QStringLiteral("chkBeep"));
    auto* ok = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = named(new QPushButton(QStringLiteral("キャンセル"), this), QStringLiteral("cmdCancel"));
    // Cancel, Escape and the close box all end in QDialog::reject.
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    keepOutOfTaskbar(*this);
    keepInFrontOf(*this, owner);
}

void SettingsDialog::layOut()
{
    centreOnScreen(*this, kSettingsDialogWidth, kSettingsDialogHeight);
    const TwipsPerPixel tpp = twipsPerPixel(*this);
    for (const ControlPlacement& control : kSettingsDialogLayout) {
        QWidget* widget = findChild<QWidget*>(QLatin1String(control.name.data(), static_cast<qsizetype>(control.name.size())));
        if (widget != nullptr)
            widget->setGeometry(toPixels(control.box, tpp));
    }
}

void SettingsDialog::fill()
{
    for (std::size_t i = 0; i < m_Swatches.size(); ++i)
        showSwatch(swatchAt(i));
    showFont();
    for (std::size_t i = 0; i < m_CountdownBars.size(); ++i) {
        const int index = static_cast<int>(i);
        m_CountdownBars[i]->setValue(m_Form.scrollPosition(index));
        showCountdownLength(index);
    }
    m_AlarmText->setText(QString::fromStdString(m_Form.alarmText()));
    m_HourlyChime->setChecked(m_Form.hourlyChime());

    // Only what the user does from here on is an edit; filling the controls is not.
    for (std::size_t i = 0; i < m_CountdownBars.size(); ++i) {
        connect(m_CountdownBars[i], &QScrollBar::valueChanged, this,
            [this, i](int value) { moveScrollBar(static_cast<int>(i), value); });
    }
    connect(m_AlarmText, &QLineEdit::textEdited, this,
        [this](const QString& text) { m_Form.setAlarmText(text.toStdString()); });
    connect(m_HourlyChime, &QCheckBox::toggled, this, [this](bool checked) { m_Form.setHourlyChime(checked); });
}

void SettingsDialog::showSwatch(SettingsForm::Swatch which)
{
    const SettingsForm::SwatchColours colours = m_Form.swatch(which);
    BorderedLabel& label = *m_Swatches[static_cast<std::size_t>(which)];
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, toQColor(colours.background));
    palette.setColor(QPalette::WindowText, toQColor(colours.text));
    label.setPalette(palette);
}

void SettingsDialog::showFont()
{
    m_FontSample->setFont(toQFont(m_Form.font()));
}

void SettingsDialog::showCountdownLength(int index)
{
    m_CountdownLabels[static_cast<std::size_t>(index)]->setText(QString::fromStdString(m_Form.countdownLabel(index)));
}

void SettingsDialog::pickColour(SettingsForm::Swatch which)
{
    const std::optional<QColor> chosen = m_Pickers.pickColour(toQColor(m_Form.swatch(which).background), this);
    if (!chosen || !chosen->isValid())
        return;
    m_Form.pickColour(which, fromQColor(*chosen));
    showSwatch(which);
}

void SettingsDialog::pickFont()
{
    const std::optional<QFont> chosen = m_Pickers.pickFont(m_FontSample->font(), this);
    if (!chosen)
        return;
    m_Form.pickFont(fromQFont(*chosen));
    showFont();
}

void SettingsDialog::moveScrollBar(int index, int value)
{
    m_Form.moveScrollBar(index, value);
    showCountdownLength(index);
}

void SettingsDialog::confirm()
{
    m_Form.storeInto(m_Settings);
    m_Confirmed = true;
    accept();
}

} // namespace maruclock
