// Every text the user sees, in each language the program speaks: under C and a
// Japanese locale the described Japanese, under an English one its translation.
#include "LanguageFixture.h"
#include "alarm/widgets/AlarmDialog.h"
#include "clock/MenuModel.h"
#include "clock/widgets/ClockPopupMenu.h"
#include "clock/widgets/ReadoutAccessibility.h"
#include "platform/widgets/CaptionBar.h"
#include "settings/StoredSettings.h"
#include "settings/dialog/DialogDriver.h"
#include "settings/dialog/SampleSettings.h"
#include "settings/widgets/SettingsDialog.h"
#include "support/FakeClockView.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace maruclock::test {
namespace {

// The name a screen reader would be given. Qt owns the interface, so it is not deleted here. An
// object without one yields an empty string, which makes the comparison fail instead of crashing
// the test.
QString accessibleName(QObject& object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&object);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

QString accessibleDescription(QObject& object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&object);
    return accessible != nullptr ? accessible->text(QAccessible::Description) : QString();
}

class NoBeeper : public Beeper {
public:
    void beep() override {}
};

// The base class holds the translations as a member, so they are built before a test's body runs
// and last until it has ended. Every widget a test creates therefore finds them in place.
class LanguageTextsTest : public LanguageTest {
protected:
    bool english() const { return GetParam().locale.language() == QLocale::English; }
    // The described text, or its English translation.
    QString spoken(const char* japanese, const char* english) const
    {
        // The choice rests on the locale's language alone. The C locale is not English, so it
        // takes the Japanese text. Both literals are read as UTF-8.
        return QString::fromUtf8(this->english() ? english : japanese);
    }
};

// The names become the endings of the test names through languageName, so they must be unique and
// hold only letters, digits or underscores.
const SpokenLanguage kLanguages[] = {
    {"C", QLocale::c()},
    {"Japanese", QLocale(QLocale::Japanese, QLocale::Japan)},
    {"English", QLocale(QLocale::English, QLocale::UnitedStates)},
};

TEST_P(LanguageTextsTest, TheSettingsDialog)
{
    ClockSettings settings = distinctSettings();
    FakePickers pickers;
    // exec() returns only when the dialog is closed, so the checks run in the second function
    // while it is open. That function must end with reject(), or exec() would go on waiting.
    whileModal<bool>([&] { return SettingsDialog(settings, pickers).exec() == QDialog::Accepted; }, [this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), spoken("設定", "Settings"));
        EXPECT_EQ(accessibleName(d), d.windowTitle());
        const struct {
            const char* control;
            QString caption;
        } captions[] = {
            {"fraColor", spoken("配色", "Colors")},
            {"fraFont", spoken("フォント", "Font")},
            {"fraTime", spoken("タイマー(分)", "Countdowns (minutes)")},
            {"Label1", spoken("経過時の表示", "Alarm text")},
            {"chkBeep", spoken("ビープで時報", "Hourly beep")},
            {"cmdOK", spoken("OK", "OK")},
            {"cmdCancel", spoken("キャンセル", "Cancel")},
        };
        // The captions are read by control type: frames by title, buttons and the check box by
        // text, and what is left, Label1, as a label. A new entry of another type would make the
        // last cast null. text() returns a button's caption with its ampersands, so a mnemonic
        // added in a translation would fail here.
        for (const auto& [control, caption] : captions) {
            QWidget& widget = child<QWidget>(d, control);
            if (auto* frame = qobject_cast<QGroupBox*>(&widget))
                EXPECT_EQ(frame->title(), caption) << control;
            else if (auto* button = qobject_cast<QAbstractButton*>(&widget))
                EXPECT_EQ(button->text(), caption) << control;
            else
                EXPECT_EQ(qobject_cast<QLabel*>(&widget)->text(), caption) << control;
            EXPECT_EQ(accessibleName(widget), caption) << control;
        }
        // The text box is named by its caption.
        EXPECT_EQ(accessibleName(child<QWidget>(d, "txtCaption")), spoken("経過時の表示", "Alarm text"));

        const struct {
            const char* swatch;
            QString caption;
            QString colour;
        } swatches[] = {
            {"lblColor0", spoken("縁色", "Edge"), QStringLiteral("#302010")},
            {"lblColor1", spoken("前景色", "Text"), QStringLiteral("#605040")},
            {"lblColor2", spoken("背景色", "Face"), QStringLiteral("#D0E0F0")},
            {"lblColor3", spoken("時針", "Hour"), QStringLiteral("#800000")},
            {"lblColor4", spoken("分針", "Minute"), QStringLiteral("#808080")},
            {"lblColor5", spoken("秒針", "Second"), QStringLiteral("#00FF00")},
        };
        for (const auto& [swatch, caption, colour] : swatches) {
            QLabel& label = child<QLabel>(d, swatch);
            EXPECT_EQ(label.text(), caption) << swatch;
            EXPECT_EQ(label.toolTip(), spoken("ダブルクリックかスペースキーで色を変更", "Double-click or press Space to change the color")) << swatch;
            // A swatch's name must tell its colour as well as its caption, since the colour is
            // otherwise only seen. In English the first one is "Edge #302010".
            EXPECT_EQ(accessibleName(label), caption + QLatin1Char(' ') + colour) << swatch;
        }

        QLabel& sample = child<QLabel>(d, "lblFont");
        EXPECT_EQ(sample.text(), QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12"));
        EXPECT_EQ(sample.toolTip(), spoken("ダブルクリックかスペースキーでフォントを変更", "Double-click or press Space to change the font"));
        EXPECT_EQ(accessibleName(sample), spoken("フォント IPAGothic 13 太字", "Font IPAGothic 13 Bold"));

        // The number in the name counts from 1 while the control's name counts from 0, so
        // hsbTimer0 is Countdown 1 and hsbTimer2 is Countdown 3.
        EXPECT_EQ(accessibleName(child<QWidget>(d, "hsbTimer0")), spoken("タイマー1(分)", "Countdown 1 (minutes)"));
        EXPECT_EQ(accessibleName(child<QWidget>(d, "hsbTimer2")), spoken("タイマー3(分)", "Countdown 3 (minutes)"));
        d.reject();
    });
}

TEST_P(LanguageTextsTest, TheFontSamplesStyles)
{
    // Bold and italic are words of their own, after the size.
    ClockSettings settings = distinctSettings();
    // With both style flags on, the name must list both words, bold first. The family name
    // contains a space and must still come through whole.
    settings.font = {"DejaVu Sans", 10, true, true};
    FakePickers pickers;
    whileModal<bool>([&] { return SettingsDialog(settings, pickers).exec() == QDialog::Accepted; }, [this](QDialog& d) {
        EXPECT_EQ(accessibleName(child<QWidget>(d, "lblFont")),
            spoken("フォント DejaVu Sans 10 太字 斜体", "Font DejaVu Sans 10 Bold Italic"));
        d.reject();
    });
}

TEST_P(LanguageTextsTest, ThePopupMenu)
{
    ClockSettings settings;
    settings.countdownMinutes = {5, 15, 30};
    MenuModel model;
    // The minutes must be set before prepare(), which takes the settings, and the model must be
    // prepared before sync() hands it to the menu.
    model.prepare(false, settings);
    QWidget window;
    // The menu is a child of window but lives on the stack, so it has to be declared after it. It
    // is then destroyed first and leaves its parent; the other way round, window would delete it
    // as well.
    ClockPopupMenu menu([](MenuCommand) {}, &window);
    menu.sync(model);
    EXPECT_EQ(accessibleName(menu), spoken("ポップアップ", "Popup"));
    QStringList captions;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator())
            captions << action->text();
    }
    // The lists are compared by position, so the order of the entries is checked too. The minutes
    // 5, 15 and 30 come back inside their captions, as "5 min" or "5分".
    const QStringList expected = english()
        ? QStringList{"Settings", "Always on Top", "5 min", "15 min", "30 min", "Stop", "Exit"}
        : QStringList{"設定", "常に手前", "5分", "15分", "30分", "中止", "終了"};
    EXPECT_EQ(captions, expected);
}

TEST_P(LanguageTextsTest, TheAlarm)
{
    // Declared before the alarms that use it, so it outlives each of them.
    NoBeeper beeper;
    const struct {
        QString text;
        QString name; // the window's accessible name
    } cases[] = {
        // The design caption names an alarm without a text.
        {QString(), spoken("お時間です", "It is time")},
        {QStringLiteral("お茶が入りました"), QStringLiteral("お茶が入りました")},
    };
    for (const auto& [text, name] : cases) {
        AlarmDialog alarm(text, beeper);
        // open() returns at once, unlike exec(), so the checks can follow it directly and the
        // click below closes the alarm.
        alarm.open();
        EXPECT_EQ(accessibleName(alarm), name);
        QPushButton& ok = child<QPushButton>(alarm, "cmdOK");
        EXPECT_EQ(ok.text(), spoken("OK", "OK"));
        ok.click();
        EXPECT_FALSE(alarm.isVisible());
    }
}

TEST_P(LanguageTextsTest, TheClockWindowsDescriptionAndCloseButton)
{
    QWidget window;
    ReadoutAccessibility readout(window);
    readout.show("10:10", false);
    EXPECT_EQ(accessibleDescription(window), spoken("時刻", "Time"));
    // The same object is switched from the time to a countdown, which shows that the description
    // follows the later call and does not keep the first one.
    readout.show("59", true);
    EXPECT_EQ(accessibleDescription(window), spoken("残り秒数", "Seconds left"));

    CaptionBar bar(&window);
    bar.setVisible(true);
    QWidget* close = bar.findChild<QWidget*>(QStringLiteral("close"));
    // findChild() gives null when no child has that object name; the assertion ends the test
    // before the pointer is used.
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(accessibleName(*close), spoken("閉じる", "Close"));
}

TEST_P(LanguageTextsTest, TheFirstRunsAlarmTextIsInItsLanguageAndAStoredOneStays)
{
    // The store starts empty, so the first read finds no caption and must fall back on the
    // language's own text.
    MemoryStore store;
    EXPECT_EQ(readAllSettings(store, Font{}).clock.alarmText, spoken("時間になりました", "Time is up").toStdString());
    // Each stored text is tried in every language, so a Japanese one must survive under English
    // and the reverse. The empty text counts as stored: readText() returns it as a value, and
    // nullopt only for a key that is absent.
    for (const char* stored : {"時間になりました", "Time is up", ""}) {
        store.values["Caption"] = stored;
        EXPECT_EQ(readAllSettings(store, Font{}).clock.alarmText, stored);
    }
}

// Runs each of the six tests once per language, 18 in all, under names such as
// Languages/LanguageTextsTest.ThePopupMenu/English.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageTextsTest, ::testing::ValuesIn(kLanguages), languageName);

} // namespace
} // namespace maruclock::test
