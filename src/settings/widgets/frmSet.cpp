/*
 * Runs the settings dialog as one blocking call: ShowEx makes a dialog, places and fills its
 * controls, waits for it to close and reports whether OK was pressed. The controls sit at fixed
 * positions given in twips. Edits collect in m_Form and reach the caller's settings only in
 * cmdOKClick, which also clears m_Cancel, the flag ShowEx reads for its answer. fill must come
 * before the dialog is shown, since it both loads the controls and connects their edit signals.
 */
#include "frmSet.h"

#include "BorderedLabel.h"
#include "Pickers.h"
#include "platform/widgets/QtColour.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/X11Window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <memory>

namespace maruclock {

namespace {

// The dialog as designed, in twips; controls inside a frame are placed relative to
// the frame's top-left corner.
constexpr double kClientWidth = 6060;
constexpr double kClientHeight = 4965;

// The numbers are left, top, width and height. At 15 twips to a pixel (96 dpi) this frame starts
// 10 pixels in and is 386 wide and 51 high.
constexpr TwipsRect kColorFrame{150, 150, 5790, 765};
// One row with a step of 900: 840 of swatch and a gap of 60. The last one ends at 4725 + 840 =
// 5565, which leaves 225 to the frame's right edge, the same as on the left.
constexpr std::array<TwipsRect, SettingsForm::kSwatchCount> kSwatches{{
    {225, 300, 840, 315},
    {1125, 300, 840, 315},
    {2025, 300, 840, 315},
    {2925, 300, 840, 315},
    {3825, 300, 840, 315},
    {4725, 300, 840, 315},
}};
// Starts 60 below the colour frame, which ends at 150 + 765 = 915. Making a frame higher means
// moving all that lies below it.
constexpr TwipsRect kFontFrame{150, 975, 5790, 1215};
constexpr TwipsRect kFontSample{225, 300, 5340, 765};
constexpr TwipsRect kTimeFrame{150, 2250, 5790, 2115};
// Rows are 375 apart, 315 of bar and a gap of 60. The labels below repeat these tops and start at
// 4800, 60 to the right of where the bars end (225 + 4515 = 4740).
constexpr std::array<TwipsRect, SettingsForm::kTimerCount> kTimerBars{{
    {225, 300, 4515, 315},
    {225, 675, 4515, 315},
    {225, 1050, 4515, 315},
}};
constexpr std::array<TwipsRect, SettingsForm::kTimerCount> kTimerLabels{{
    {4800, 300, 840, 315},
    {4800, 675, 840, 315},
    {4800, 1050, 840, 315},
}};
constexpr TwipsRect kCaptionLabel{225, 1425, 2115, 240};
constexpr TwipsRect kCaptionBox{225, 1650, 5415, 315};
constexpr TwipsRect kBeepBox{225, 4500, 1590, 240};
// The buttons and the check box are children of the dialog itself, so these positions count from
// its corner and not from a frame's.
constexpr TwipsRect kOKButton{3300, 4500, 1300, 315};
constexpr TwipsRect kCancelButton{4650, 4500, 1300, 315};

// Indexed like the form's swatches and the lblColor controls, so the three orders must agree. The
// constructor reads the text as UTF-8.
const std::array<const char*, SettingsForm::kSwatchCount> kSwatchCaptions{
    "縁色", "前景色", "背景色", "時針", "分針", "秒針"};

void place(QWidget& widget, const TwipsRect& r, const TwipsPerPixel& tpp)
{
    widget.setGeometry(toPixels(r, tpp));
}

// An empty name leaves the family of the application's default font. The size comes in separately
// because showFont passes the form's sample size. Qt ignores a size of zero or less.
QFont toQFont(const SettingsForm::Font& font, double points)
{
    QFont qfont;
    if (!font.name.empty())
        qfont.setFamily(QString::fromStdString(font.name));
    qfont.setPointSizeF(points);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

QString indexedName(const char* name, int index)
{
    return QString::fromLatin1(name) + QString::number(index);
}

} // namespace

// The pickers can live on the stack because the call below returns only after the dialog has
// closed.
bool frmSet::ShowEx(ClockSettings& settings)
{
    StandardPickers pickers;
    return ShowEx(settings, pickers);
}

// The dialog refers to settings and pickers without owning them, and is deleted with its controls
// when this returns.
bool frmSet::ShowEx(ClockSettings& settings, Pickers& pickers)
{
    // Every call works on a freshly made dialog, filled from the settings.
    const std::unique_ptr<frmSet> dialog(new frmSet(settings, pickers));
    dialog->layOut();
    dialog->fill();
    // Set before exec, so every way of closing counts as a cancel unless cmdOKClick clears it.
    dialog->m_Cancel = true;
    dialog->exec();
    return !dialog->m_Cancel;
}

// Members are initialised in the order the class declares them, whatever the order here. The
// frames must stay declared ahead of the controls that take them as parents. lblColor, hsbTimer
// and lblTimer hold no usable pointers until the loops below fill them.
frmSet::frmSet(ClockSettings& settings, Pickers& pickers)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_Settings(settings),
      m_Pickers(pickers),
      m_Form(settings),
      fraColor(new QGroupBox(QStringLiteral("配色"), this)),
      fraFont(new QGroupBox(QStringLiteral("フォント"), this)),
      fraTime(new QGroupBox(QStringLiteral("タイマー(分)"), this)),
      lblFont(new BorderedLabel(fraFont)),
      Label1(new QLabel(QStringLiteral("経過時の表示"), fraTime)),
      txtCaption(new QLineEdit(QStringLiteral("Text1"), fraTime)),
      chkBeep(new QCheckBox(QStringLiteral("ビープで時報"), this)),
      cmdOK(new QPushButton(QStringLiteral("OK"), this)),
      cmdCancel(new QPushButton(QStringLiteral("キャンセル"), this))
{
    setObjectName(QStringLiteral("frmSet"));
    setWindowTitle(QStringLiteral("設定"));
    setModal(true);
    fraColor->setObjectName(QStringLiteral("fraColor"));
    fraFont->setObjectName(QStringLiteral("fraFont"));
    fraTime->setObjectName(QStringLiteral("fraTime"));

    for (int i = 0; i < SettingsForm::kSwatchCount; ++i) {
        BorderedLabel* swatch = new BorderedLabel(fraColor);
        swatch->setObjectName(indexedName("lblColor", i));
        swatch->setText(QString::fromUtf8(kSwatchCaptions[static_cast<std::size_t>(i)]));
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setAutoFillBackground(true);
        // i is captured by value, as the double-click comes after the loop has ended.
        connect(swatch, &BorderedLabel::doubleClicked, this, [this, i] { lblColorDblClick(i); });
        lblColor[static_cast<std::size_t>(i)] = swatch;
    }

    lblFont->setObjectName(QStringLiteral("lblFont"));
    lblFont->setText(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12"));
    connect(lblFont, &BorderedLabel::doubleClicked, this, &frmSet::lblFontDblClick);

    for (int i = 0; i < SettingsForm::kTimerCount; ++i) {
        QScrollBar* bar = new QScrollBar(Qt::Horizontal, fraTime);
        bar->setObjectName(indexedName("hsbTimer", i));
        // Must be set before fill calls setValue, which clamps to the range: with Qt's default of
        // 0 to 99, a position of 120 would become 99.
        bar->setRange(SettingsForm::kTimerMinimum, SettingsForm::kTimerMaximum);
        bar->setSingleStep(1);
        // The label follows the thumb while it is dragged.
        bar->setTracking(true);
        hsbTimer[static_cast<std::size_t>(i)] = bar;

        BorderedLabel* label = new BorderedLabel(fraTime);
        label->setObjectName(indexedName("lblTimer", i));
        // A placeholder, like the text given to txtCaption above; fill replaces both before the
        // dialog is shown.
        label->setText(QStringLiteral("Label1"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblTimer[static_cast<std::size_t>(i)] = label;
    }

    Label1->setObjectName(QStringLiteral("Label1"));
    txtCaption->setObjectName(QStringLiteral("txtCaption"));
    chkBeep->setObjectName(QStringLiteral("chkBeep"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Escape reaches QDialog::reject as well; both leave m_Cancel set.
    connect(cmdOK, &QPushButton::clicked, this, &frmSet::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    keepOutOfTaskbar(*this);
}

// Each rectangle is relative to the widget's parent, so the controls in a frame move with it. The
// arrays are walked by index, which pairs a control with the rectangle at the same position.
void frmSet::layOut()
{
    centreOnScreen(*this, kClientWidth, kClientHeight);
    const TwipsPerPixel tpp = twipsPerPixel(*this);

    place(*fraColor, kColorFrame, tpp);
    for (std::size_t i = 0; i < lblColor.size(); ++i)
        place(*lblColor[i], kSwatches[i], tpp);
    place(*fraFont, kFontFrame, tpp);
    place(*lblFont, kFontSample, tpp);
    place(*fraTime, kTimeFrame, tpp);
    for (std::size_t i = 0; i < hsbTimer.size(); ++i) {
        place(*hsbTimer[i], kTimerBars[i], tpp);
        place(*lblTimer[i], kTimerLabels[i], tpp);
    }
    place(*Label1, kCaptionLabel, tpp);
    place(*txtCaption, kCaptionBox, tpp);
    place(*chkBeep, kBeepBox, tpp);
    place(*cmdOK, kOKButton, tpp);
    place(*cmdCancel, kCancelButton, tpp);
}

// To be called once per dialog, as a second call would connect the signals twice.
void frmSet::fill()
{
    for (int i = 0; i < SettingsForm::kSwatchCount; ++i)
        showSwatch(i);
    showFont();
    for (int i = 0; i < SettingsForm::kTimerCount; ++i) {
        hsbTimer[static_cast<std::size_t>(i)]->setValue(m_Form.scrollPosition(i));
        // The bar is not connected yet, so its label has to be written by hand.
        showTimer(i);
    }
    txtCaption->setText(QString::fromStdString(m_Form.caption()));
    chkBeep->setChecked(m_Form.beep());

    // Only what the user does from here on is an edit; filling the controls is not.
    for (int i = 0; i < SettingsForm::kTimerCount; ++i) {
        connect(hsbTimer[static_cast<std::size_t>(i)], &QScrollBar::valueChanged, this,
            [this, i](int value) { hsbTimerChange(i, value); });
    }
    // textEdited reports only the user's typing, never a setText.
    connect(txtCaption, &QLineEdit::textEdited, this,
        [this](const QString& text) { m_Form.setCaption(text.toStdString()); });
    connect(chkBeep, &QCheckBox::toggled, this, [this](bool checked) { m_Form.setBeep(checked); });
}

// Only the two roles set here change; the rest of the label's palette is kept.
void frmSet::showSwatch(int index)
{
    const SettingsForm::Swatch swatch = m_Form.swatch(index);
    BorderedLabel& label = *lblColor[static_cast<std::size_t>(index)];
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, toQColor(swatch.background));
    palette.setColor(QPalette::WindowText, toQColor(swatch.text));
    label.setPalette(palette);
}

void frmSet::showFont()
{
    lblFont->setFont(toQFont(m_Form.font(), m_Form.samplePoints()));
}

void frmSet::showTimer(int index)
{
    lblTimer[static_cast<std::size_t>(index)]->setText(QString::fromStdString(m_Form.timerLabel(index)));
}

// A picker may return nothing or an invalid colour; either leaves the form and the swatch as they
// were.
void frmSet::lblColorDblClick(int index)
{
    const std::optional<QColor> chosen = m_Pickers.pickColour(toQColor(m_Form.swatch(index).background), this);
    if (!chosen || !chosen->isValid())
        return;
    m_Form.pickColour(index, fromQColor(*chosen));
    showSwatch(index);
}

void frmSet::lblFontDblClick()
{
    const std::optional<QFont> chosen = m_Pickers.pickFont(lblFont->font(), this);
    if (!chosen)
        return;
    // Family, size, bold and italic are all that is passed on; other choices, such as underline,
    // are dropped. showFont then redraws the sample from the form.
    m_Form.pickFont({chosen->family().toStdString(), chosen->pointSizeF(), chosen->bold(), chosen->italic()});
    showFont();
}

// The form comes first, since the label's text is computed from what it holds.
void frmSet::hsbTimerChange(int index, int value)
{
    m_Form.moveScrollBar(index, value);
    showTimer(index);
}

void frmSet::cmdOKClick()
{
    m_Form.storeInto(m_Settings);
    // Without this, ShowEx would return false although the settings had been written.
    m_Cancel = false;
    accept();
}

} // namespace maruclock
