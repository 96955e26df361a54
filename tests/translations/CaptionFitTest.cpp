// In every language the program speaks, each caption fits its control as designed,
// at the default font, and the dialogs keep their sizes. Prints what each caption
// needs of its control's width.
#include "LanguageFixture.h"
#include "alarm/AlarmLayout.h"
#include "alarm/widgets/AlarmDialog.h"
#include "platform/widgets/ScreenTwips.h"
#include "settings/SettingsDialogLayout.h"
#include "settings/dialog/DialogDriver.h"
#include "settings/dialog/SampleSettings.h"
#include "settings/widgets/SettingsDialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>

#include <cstdio>
#include <vector>

namespace maruclock::test {
namespace {

class NoBeeper : public Beeper {
public:
    void beep() override {}
};

// The width the control needs to show its whole caption, as its style lays it out:
// a frame's title with its margins, a button's or check box's text beside its
// bevel or indicator, a label's text inside its border.
int neededWidth(const QWidget& control)
{
    if (qobject_cast<const QGroupBox*>(&control) != nullptr)
        return control.minimumSizeHint().width();
    return control.sizeHint().width();
}

QString captionOf(const QWidget& control)
{
    if (const auto* frame = qobject_cast<const QGroupBox*>(&control))
        return frame->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    return qobject_cast<const QLabel*>(&control)->text();
}

// Every captioned control of window fits; the widest, relative to its control, is printed.
void expectCaptionsFit(QWidget& window, std::initializer_list<const char*> controls, const char* language)
{
    const char* widest = nullptr;
    double widestShare = 0;
    for (const char* name : controls) {
        const QWidget& control = child<QWidget>(window, name);
        const int needed = neededWidth(control);
        EXPECT_LE(needed, control.width())
            << name << " \"" << captionOf(control).toStdString() << "\" needs " << needed << " px";
        const double share = double(needed) / control.width();
        std::printf("%-8s %-10s %-22s needs %3d of %3d px\n", language, name,
            ('"' + captionOf(control).toStdString() + '"').c_str(), needed, control.width());
        if (share > widestShare) {
            widestShare = share;
            widest = name;
        }
    }
    std::printf("%-8s widest: %s at %.0f %% of its control\n", language, widest, 100 * widestShare);
}

// Japanese, under the C locale, and every language with a translation in the build
// tree (maruclock_<language>.qm).
std::vector<SpokenLanguage> everyLanguage()
{
    std::vector<SpokenLanguage> languages{{"ja", QLocale::c()}};
    const QStringList files = QDir(QStringLiteral(MARUCLOCK_BUILT_TRANSLATIONS))
                                  .entryList({QStringLiteral("maruclock_*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString language = file.section(QLatin1Char('_'), 1).section(QLatin1Char('.'), 0, 0);
        languages.push_back({language.toStdString(), QLocale(language)});
    }
    return languages;
}

void expectSettingsDialogFits(const char* language)
{
    ClockSettings settings = distinctSettings();
    FakePickers pickers;
    whileModal<bool>([&] { return SettingsDialog(settings, pickers).exec() == QDialog::Accepted; }, [language](QDialog& d) {
        const TwipsPerPixel tpp = twipsPerPixel(d);
        EXPECT_EQ(d.size(), QSize(qRound(kSettingsDialogWidth / tpp.x), qRound(kSettingsDialogHeight / tpp.y)));
        expectCaptionsFit(d,
            {"fraColor", "lblColor0", "lblColor1", "lblColor2", "lblColor3", "lblColor4", "lblColor5", "fraFont",
                "fraTime", "Label1", "chkBeep", "cmdOK", "cmdCancel"},
            language);
        d.reject();
    });
}

void expectAlarmFits(const char* language)
{
    NoBeeper beeper;
    AlarmDialog alarm(QString(), beeper);
    alarm.open();
    const TwipsPerPixel tpp = twipsPerPixel(alarm);
    EXPECT_EQ(alarm.size(), QSize(qRound(kAlarmClientWidth / tpp.x), qRound(kAlarmClientHeight / tpp.y)));
    expectCaptionsFit(alarm, {"cmdOK"}, language);
    child<QAbstractButton>(alarm, "cmdOK").click();
}

// The languages are those found when the test runs, so that a new translation is
// measured without more ado.
TEST(CaptionFitTest, EveryCaptionFitsItsControlInEveryLanguage)
{
    for (const SpokenLanguage& language : everyLanguage()) {
        SCOPED_TRACE(language.name);
        const Translations translations(language.locale, QStringLiteral(MARUCLOCK_BUILT_TRANSLATIONS));
        expectSettingsDialogFits(language.name.c_str());
        expectAlarmFits(language.name.c_str());
    }
}

} // namespace
} // namespace maruclock::test
