/*
 * Builds the settings window, shows the values held in m_Form and turns the user's actions into
 * changes of that form. The constructor makes and names the controls, layOut then finds them by
 * name to place them, and fill writes the form's values into them before it connects the edit
 * signals. A pick or a move of a bar changes the form first and then redraws the control from it,
 * so the screen shows what the form kept. Only confirm copies the form into m_Settings.
 */
#include "SettingsDialog.h"

#include "BorderedLabel.h"
#include "CountdownBar.h"
#include "PickerLabel.h"
#include "Pickers.h"
#include "platform/widgets/QtColour.h"
#include "platform/widgets/QtFont.h"
#include "platform/widgets/ScreenTwips.h"
#include "platform/widgets/X11Window.h"
#include "settings/AccessibleNames.h"
#include "settings/SettingsDialogLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace maruclock {

namespace {

// The position is both the Swatch value that swatchAt makes and the number in the control's name,
// so the order must match the enum. The macro only marks a caption for translation; the
// constructor looks it up with tr.
constexpr std::array<const char*, SettingsForm::kSwatchCount> kSwatchCaptions{
    QT_TRANSLATE_NOOP("SettingsDialog", "縁色"), QT_TRANSLATE_NOOP("SettingsDialog", "前景色"),
    QT_TRANSLATE_NOOP("SettingsDialog", "背景色"), QT_TRANSLATE_NOOP("SettingsDialog", "時針"),
    QT_TRANSLATE_NOOP("SettingsDialog", "分針"), QT_TRANSLATE_NOOP("SettingsDialog", "秒針")};

QString indexedName(const char* name, std::size_t index)
{
    return QString::fromLatin1(name) + QString::number(index);
}

// Returns the same pointer with its own type, so a control can be made and named in one
// expression. The parent widget still owns it.
template <typename Widget>
Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// The index must be below kSwatchCount, as nothing is checked here. showSwatch casts the other way
// to find the label.
SettingsForm::Swatch swatchAt(std::size_t index)
{
    return static_cast<SettingsForm::Swatch>(index);
}

} // namespace

// The dialog has no Qt parent, so owner does not delete it; owner is only handed to keepInFrontOf.
// The controls belong to the dialog or to one of its frames and are deleted with it.
SettingsDialog::SettingsDialog(ClockSettings& settings, Pickers& pickers, QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_Settings(settings),
      m_Pickers(pickers),
      m_Form(settings)
{
    setObjectName(QStringLiteral("frmSet"));
    setWindowTitle(tr("設定"));
    auto* colourFrame = named(new QGroupBox(tr("配色"), this), QStringLiteral("fraColor"));
    auto* fontFrame = named(new QGroupBox(tr("フォント"), this), QStringLiteral("fraFont"));
    auto* countdownFrame = named(new QGroupBox(tr("タイマー(分)"), this), QStringLiteral("fraTime"));

    // The controls are made top to bottom and left to right, which is the order
    // Tab goes in: Qt's, the order of making.
    for (std::size_t i = 0; i < m_Swatches.size(); ++i) {
        auto* swatch = named(new PickerLabel(tr("ダブルクリックかスペースキーで色を変更"), colourFrame),
            indexedName("lblColor", i));
        swatch->setText(tr(kSwatchCaptions[i]));
        swatch->setAlignment(Qt::AlignCenter);
        // Has Qt fill the label with the palette's Window colour, which is where showSwatch puts
        // the swatch's colour.
        swatch->setAutoFillBackground(true);
        // i is captured by value because the signal comes after the loop has ended.
        connect(swatch, &PickerLabel::pickRequested, this, [this, i] { pickColour(swatchAt(i)); });
        m_Swatches[i] = swatch;
    }

    m_FontSample = named(new PickerLabel(tr("ダブルクリックかスペースキーでフォントを変更"), fontFrame),
        QStringLiteral("lblFont"));
    m_FontSample->setText(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12"));
    connect(m_FontSample, &PickerLabel::pickRequested, this, &SettingsDialog::pickFont);

    for (std::size_t i = 0; i < m_CountdownBars.size(); ++i) {
        auto* bar = named(new CountdownBar(countdownFrame), indexedName("hsbTimer", i));
        bar->setAccessibleName(QString::fromStdString(countdownBarName(i)));
        // The label follows the thumb while it is dragged.
        bar->setTracking(true);
        m_CountdownBars[i] = bar;

        auto* label = named(new BorderedLabel(countdownFrame), indexedName("lblTimer", i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_CountdownLabels[i] = label;
    }

    auto* alarmTextCaption = named(new QLabel(tr("経過時の表示"), countdownFrame), QStringLiteral("Label1"));
    m_AlarmText = named(new QLineEdit(countdownFrame), QStringLiteral("txtCaption"));
    // Names the text box for assistive technology.
    alarmTextCaption->setBuddy(m_AlarmText);
    // Its default limit, 32767 characters, would cut a longer alarm text at the first edit.
    m_AlarmText->setMaxLength(std::numeric_limits<int>::max());
    m_HourlyChime = named(new QCheckBox(tr("ビープで時報"), this), QStringLiteral("chkBeep"));
    auto* ok = named(new QPushButton(tr("OK"), this), QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = named(new QPushButton(tr("キャンセル"), this), QStringLiteral("cmdCancel"));
    // Cancel, Escape and the close box all end in QDialog::reject.
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    keepOutOfTaskbar(*this);
    keepInFrontOf(*this, owner);
    // Needs all the controls made and named, since it looks them up. fill comes after it and ends
    // by connecting the edit signals.
    layOut();
    fill();
    // The first control in the dialog's order, not the first one that can be typed in.
    m_Swatches[0]->setFocus();
}

// findChild also searches inside the frames, and each box is relative to the control's own parent.
// A layout name that no control carries is passed over silently, so a control renamed on one side
// only is left unplaced.
void SettingsDialog::layOut()
{
    centreOnScreen(*this, kSettingsDialogWidth, kSettingsDialogHeight);
    const TwipsPerPixel tpp = twipsPerPixel(*this);
    for (const ControlPlacement& control : kSettingsDialogLayout) {
        // The length goes along with the data, so the name need not end in a null character.
        QWidget* widget = findChild<QWidget*>(QLatin1String(control.name.data(), static_cast<qsizetype>(control.name.size())));
        if (widget != nullptr)
            widget->setGeometry(toPixels(control.box, tpp));
    }
}

// Meant to run once, from the constructor: a second call would connect the edit signals again, and
// each edit would then run its handler twice.
void SettingsDialog::fill()
{
    for (std::size_t i = 0; i < m_Swatches.size(); ++i)
        showSwatch(swatchAt(i));
    showFont();
    for (std::size_t i = 0; i < m_CountdownBars.size(); ++i) {
        m_CountdownBars[i]->setValue(m_Form.scrollPosition(i));
        // The bar's signals are not connected yet, so setValue alone would not update the label.
        showCountdownLength(i);
    }
    m_AlarmText->setText(QString::fromStdString(m_Form.alarmText()));
    m_HourlyChime->setChecked(m_Form.hourlyChime());

    // Only what the user does from here on is an edit; filling the controls is not.
    // A move of the bar is one, and so is an action that leaves it where it stood.
    for (std::size_t i = 0; i < m_CountdownBars.size(); ++i) {
        const auto move = [this, i](int value) { moveScrollBar(i, value); };
        connect(m_CountdownBars[i], &QScrollBar::valueChanged, this, move);
        connect(m_CountdownBars[i], &CountdownBar::chosen, this, move);
    }
    connect(m_AlarmText, &QLineEdit::textEdited, this,
        [this](const QString& text) { m_Form.setAlarmText(text.toStdString()); });
    // Unlike textEdited, which ignores setText, toggled also fires for setChecked; connected any
    // earlier, it could report the filling as an edit.
    connect(m_HourlyChime, &QCheckBox::toggled, this, [this](bool checked) { m_Form.setHourlyChime(checked); });
}

void SettingsDialog::showSwatch(SettingsForm::Swatch which)
{
    const SettingsForm::SwatchColours colours = m_Form.swatch(which);
    BorderedLabel& label = *m_Swatches[static_cast<std::size_t>(which)];
    // Starts from the label's current palette, so the roles not set here keep their colours.
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, toQColor(colours.background));
    palette.setColor(QPalette::WindowText, toQColor(colours.text));
    label.setPalette(palette);
    // Built from the caption and the background colour, so it has to be renewed whenever the
    // colour changes.
    label.setAccessibleName(QString::fromStdString(swatchName(label.text().toStdString(), colours.background)));
}

// The font set here is also the one pickFont later hands to the picker as its starting point.
void SettingsDialog::showFont()
{
    m_FontSample->setFont(toQFont(m_Form.font()));
    m_FontSample->setAccessibleName(QString::fromStdString(fontSampleName(m_Form.font())));
}

void SettingsDialog::showCountdownLength(std::size_t index)
{
    m_CountdownLabels[index]->setText(QString::fromStdString(m_Form.countdownLabel(index)));
    m_CountdownBars[index]->setShownLength(m_Form.countdownLength(index));
}

void SettingsDialog::pickColour(SettingsForm::Swatch which)
{
    const std::optional<QColor> chosen = m_Pickers.pickColour(toQColor(m_Form.swatch(which).background), this);
    if (!chosen)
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

// The form must take the value first, because the label's text and the bar's shown length are both
// read back from it.
void SettingsDialog::moveScrollBar(std::size_t index, int value)
{
    m_Form.moveScrollBar(index, value);
    showCountdownLength(index);
}

void SettingsDialog::confirm()
{
    // Stored before accept, whose signals announce the close, so that whoever listens to them
    // finds the new settings.
    m_Form.storeInto(m_Settings);
    accept();
}

} // namespace maruclock
