// The alarm dialog on Qt's offscreen platform, with a counting beeper.
#include "alarm/widgets/AlarmDialog.h"
#include "clock/ClockController.h"
#include "platform/widgets/ProgramEnd.h"
#include "settings/StoredSettings.h"
#include "support/FakeClockView.h"
#include "support/QtApplicationEnvironment.h"
#include "support/FakeTimeSource.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace maruclock::test {
namespace {

::testing::Environment* const kQt
    = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QApplication>("alarm_dialog_test"));

// The alarm dialog that is open now, if any.
QDialog* openAlarm()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmBeep") && window->isVisible())
            return qobject_cast<QDialog*>(window);
    }
    return nullptr;
}

int openAlarms()
{
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += window->objectName() == QLatin1String("frmBeep") && window->isVisible();
    return count;
}

QPushButton* okButton(QDialog& dialog)
{
    return dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
}

class AlarmDialogTest : public ::testing::Test {
protected:
    // Runs ShowEx; whileOpen runs from the dialog's own event loop once it is shown.
    // Returns false when the dialog did not close by itself and had to be closed by
    // force, which stands for a ShowEx that never returns.
    bool showAlarm(const QString& caption, const std::function<void(QDialog&)>& whileOpen)
    {
        bool forced = false;
        QTimer::singleShot(0, [&] {
            QDialog* dialog = openAlarm();
            ASSERT_NE(dialog, nullptr) << "ShowEx shows no dialog";
            whileOpen(*dialog);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&forced] {
            if (QDialog* dialog = openAlarm()) {
                forced = true;
                dialog->QDialog::done(QDialog::Accepted);
            }
        });
        watchdog.start(5000);
        AlarmDialog::run(caption, beeper);
        return !forced;
    }

    CountingBeeper beeper;
};

// Records when each beep came, in milliseconds since the dialog opened.
class TimedBeeper : public Beeper {
public:
    void beep() override
    {
        times.push_back(sinceOpen.elapsed());
        if (onBeep)
            onBeep();
    }
    QElapsedTimer sinceOpen;
    std::vector<qint64> times;
    std::function<void()> onBeep;
};

TEST_F(AlarmDialogTest, BeepsEveryHalfSecondFromHalfASecondAfterOpeningUntilOk)
{
    // Timers may come late on a busy machine but hardly early (a coarse timer keeps
    // within 5 % of its interval, and the clocks read here add a millisecond), so
    // only lower bounds are checked.
    TimedBeeper timed;
    timed.sinceOpen.start();
    timed.onBeep = [&timed] {
        if (timed.times.size() == 3) {
            if (QDialog* dialog = openAlarm())
                QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
        }
    };
    QTimer::singleShot(0, [] { ASSERT_NE(openAlarm(), nullptr); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QDialog* dialog = openAlarm())
            dialog->QDialog::done(QDialog::Accepted);
    });
    watchdog.start(20'000);
    AlarmDialog::run(QString::fromStdString(kDefaultAlarmText), timed);
    ASSERT_TRUE(watchdog.isActive()) << "the beeps did not come";

    ASSERT_EQ(timed.times.size(), 3u);
    EXPECT_GE(timed.times[0], 450);
    EXPECT_GE(timed.times[1] - timed.times[0], 450);
    EXPECT_GE(timed.times[2] - timed.times[1], 450);
    // Confirmed: no beep after OK.
    QTest::qWait(1200);
    EXPECT_EQ(timed.times.size(), 3u);
}

TEST_F(AlarmDialogTest, OnlyOkClosesIt)
{
    const struct {
        const char* how;
        std::function<void(QWidget& focused)> confirm;
    } confirmations[] = {
        {"mouse", [](QWidget& focused) { QTest::mouseClick(&focused, Qt::LeftButton); }},
        {"Return", [](QWidget& focused) { QTest::keyClick(&focused, Qt::Key_Return); }},
        {"Enter", [](QWidget& focused) { QTest::keyClick(&focused, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Space", [](QWidget& focused) { QTest::keyClick(&focused, Qt::Key_Space); }},
    };
    for (const auto& c : confirmations) {
        bool openAfterRefusals = false;
        bool focusOnOk = false;
        const bool closed = showAlarm(QStringLiteral("x"), [&](QDialog& dialog) {
            QWidget* focused = dialog.focusWidget();
            focusOnOk = focused != nullptr && focused == okButton(dialog);
            if (focused == nullptr)
                return;
            QTest::keyClick(focused, Qt::Key_Escape);
            dialog.close();               // what the program's own windows would ask
            dialog.windowHandle()->close(); // the window manager's close
            QCoreApplication::processEvents();
            openAfterRefusals = openAlarm() == &dialog;
            c.confirm(*focused);
        });
        EXPECT_TRUE(focusOnOk) << c.how;
        EXPECT_TRUE(openAfterRefusals) << c.how << ": Escape or close dismissed the alarm";
        EXPECT_TRUE(closed) << c.how << " did not close the alarm";
    }
}

TEST_F(AlarmDialogTest, LaysOutTextAboveTheButtonCentredOnTheScreenAndStaysOnTop)
{
    // The design in twips at 15 twips per pixel (96 dpi): a 4110 x 2115 client
    // area, the 480 twips high text at top 660 over the full width, and the
    // 1300 x 315 button at left 1405 right under it.
    const struct {
        QString caption;
        bool textShown;
    } cases[] = {{QString::fromStdString(kDefaultAlarmText), true}, {QString(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textShown ? "with text" : "empty text");
        showAlarm(c.caption, [&](QDialog& dialog) {
            ASSERT_EQ(dialog.logicalDpiX(), 96);
            ASSERT_EQ(dialog.logicalDpiY(), 96);
            const QRect screen = dialog.screen()->geometry();
            EXPECT_EQ(dialog.size(), QSize(274, 141));
            EXPECT_EQ(dialog.pos(), QPoint((screen.width() - 274) / 2, (screen.height() - 141) / 2) + screen.topLeft());

            const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblCaption"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->isVisible(), c.textShown);
            EXPECT_EQ(label->text(), c.caption);
            EXPECT_EQ(label->geometry(), QRect(0, 44, 274, 32));
            EXPECT_EQ(okButton(dialog)->geometry(), QRect(94, 76, 87, 21));
            EXPECT_TRUE(okButton(dialog)->isVisible());
            EXPECT_EQ(okButton(dialog)->text(), QStringLiteral("OK"));

            EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint); // no caption, no boxes
            EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        });
    }
}

// The dark pixels of the alarm's text as shown.
int inkOf(QLabel& label)
{
    const QImage picture = label.grab().toImage();
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ink += qGray(picture.pixel(x, y)) < 128;
    }
    return ink;
}

TEST_F(AlarmDialogTest, ShowsTheTextAsWrittenNeverAsMarkup)
{
    int plainInk = 0;
    int markupInk = 0;
    showAlarm(QStringLiteral("x"), [&](QDialog& dialog) {
        plainInk = inkOf(*dialog.findChild<QLabel*>(QStringLiteral("lblCaption")));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    showAlarm(QStringLiteral("<b>x</b>"), [&](QDialog& dialog) {
        auto& label = *dialog.findChild<QLabel*>(QStringLiteral("lblCaption"));
        markupInk = inkOf(label);
        EXPECT_EQ(label.text(), QStringLiteral("<b>x</b>"));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    // The seven characters of the tags are shown too, not a bold x alone.
    EXPECT_GT(markupInk, 4 * plainInk);
}

TEST_F(AlarmDialogTest, AssistiveTechnologyNamesTheUntitledWindowByItsText)
{
    for (const auto& [text, name] : {std::pair{QStringLiteral("お茶の時間です"), QStringLiteral("お茶の時間です")},
             std::pair{QString(), QStringLiteral("お時間です")}}) {
        showAlarm(text, [&](QDialog& dialog) {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(&dialog)->text(QAccessible::Name), name);
            EXPECT_EQ(QAccessible::queryAccessibleInterface(okButton(dialog))->text(QAccessible::Name),
                QStringLiteral("OK"));
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        });
    }
}

TEST_F(AlarmDialogTest, GrowsToHoldATextTooLargeForItAndStaysOnTheScreen)
{
    struct Case { const char* what; QString text; bool wider; bool taller; };
    const Case cases[] = {
        {"a long line", QString(60, QLatin1Char('x')) + QStringLiteral(" end"), true, false},
        {"several lines", QStringLiteral("one\ntwo\nthree\nfour\nfive"), false, true},
        {"more than the screen holds", QString(5000, QChar(0x6642)), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showAlarm(c.text, [&](QDialog& dialog) {
            const QRect screen = dialog.screen()->availableGeometry();
            const auto& label = *dialog.findChild<QLabel*>(QStringLiteral("lblCaption"));
            EXPECT_EQ(dialog.width() > 274, c.wider) << dialog.width();
            EXPECT_EQ(dialog.height() > 141, c.taller) << dialog.height();
            EXPECT_TRUE(screen.contains(dialog.geometry()));
            EXPECT_LE(std::abs(dialog.geometry().center().x() - screen.center().x()), 1);
            EXPECT_LE(std::abs(dialog.geometry().center().y() - screen.center().y()), 1);
            // The text fits its label whole, unless the screen is too small for it.
            if (!(c.wider && c.taller)) {
                EXPECT_GE(label.height(), label.heightForWidth(label.width()));
            }
            // The button stays under the text, inside the dialog.
            EXPECT_GE(okButton(dialog)->y(), label.geometry().bottom());
            EXPECT_TRUE(dialog.rect().contains(okButton(dialog)->geometry()));
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        });
    }
}

// A clock window whose alarm is the real dialog. Counts how many alarms are open at
// once where they are raised, rather than by watching for their windows.
class DialogPort : public FakeClockView {
public:
    explicit DialogPort(Beeper& beeper) : m_Beeper(beeper) {}
    void runAlarm(const std::string& caption) override
    {
        alarms.push_back(caption);
        mostOpen = std::max(mostOpen, ++open);
        AlarmDialog::run(QString::fromStdString(caption), m_Beeper);
        --open;
    }

    int open = 0;
    int mostOpen = 0;

private:
    Beeper& m_Beeper;
};

TEST_F(AlarmDialogTest, ExpiredCountdownOpensOneDialogAndOkReturnsToClockMode)
{
    FakeTimeSource time{at(10, 0, 0)};
    DialogPort port{beeper};
    ClockSettings settings;
    MemoryStore store;
    store.values["Timer1"] = "1";
    ClockController clock{port, time, beeper, settings};
    clock.load(store, Font{"Sans", 9, false, false});
    clock.onMenuCommand(MenuCommand::Countdown1);

    // The window's tick, 100 ms of fake time per event, so a minute passes in a
    // blink. While its own handler is running the dialog, Qt does not fire it.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        time.advance(100);
        clock.onTick();
    });
    // Meanwhile the face can still be drawn, by a resize for one: five seconds of
    // repaints that all find the countdown expired, then OK.
    std::string readoutAtOpen;
    LocalDateTime timeAtOpen;
    int repaintsWhileOpen = 0;
    QTimer whileOpen;
    QObject::connect(&whileOpen, &QTimer::timeout, [&] {
        QDialog* dialog = openAlarm();
        if (dialog == nullptr)
            return;
        if (repaintsWhileOpen == 0) {
            readoutAtOpen = clock.readout();
            timeAtOpen = time.now();
        }
        if (repaintsWhileOpen++ == 50) {
            QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
            return;
        }
        time.advance(100);
        clock.onResize();
    });
    tick.start(0);
    whileOpen.start(0);
    // Fires in every event loop, the dialogs' too: ends the test, and closes the
    // dialogs by force should a second one open or none ever be confirmed.
    QEventLoop loop;
    QElapsedTimer running;
    running.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const bool stuck = running.elapsed() > 5000;
        if (openAlarms() > 1 || stuck) {
            for (QDialog* dialog = openAlarm(); dialog != nullptr; dialog = openAlarm())
                dialog->QDialog::done(QDialog::Accepted);
        }
        if ((!port.alarms.empty() && openAlarm() == nullptr) || stuck)
            loop.quit();
    });
    watch.start(1);
    loop.exec();

    ASSERT_EQ(port.alarms.size(), 1u);
    EXPECT_EQ(port.alarms[0], kDefaultAlarmText);
    EXPECT_EQ(port.mostOpen, 1);
    EXPECT_EQ(readoutAtOpen, "0");
    EXPECT_EQ(timeAtOpen.hour, 10);
    EXPECT_EQ(timeAtOpen.minute, 1);
    EXPECT_EQ(timeAtOpen.second, 0);
    EXPECT_EQ(clock.countdownMinutes(), 0);
    EXPECT_EQ(clock.hourDivisions(), 12);
    EXPECT_EQ(clock.minuteDivisions(), 60);
    EXPECT_EQ(port.repaints, 1);
}

// The end of the program is for good, so it is tried in a child process of its own.
TEST_F(AlarmDialogTest, TheProgramsEndClosesIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            markProgramEnding();
            const bool closed = showAlarm(QStringLiteral("x"), [](QDialog& dialog) { dialog.close(); });
            std::_Exit(closed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace maruclock::test
