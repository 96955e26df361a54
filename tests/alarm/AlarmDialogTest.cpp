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
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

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

// An alarm opened as the clock opens it: shown, not modal, and deleted once closed.
AlarmDialog* openNewAlarm(const QString& text, Beeper& beeper)
{
    auto* dialog = new AlarmDialog(text, beeper);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

constexpr int kDeadlineMs = 10'000;

class AlarmDialogTest : public ::testing::Test {
protected:
    // Opens an alarm and runs whileOpen on it once it is shown. Returns false when
    // the dialog did not close by itself and had to be closed by force, which
    // stands for an alarm that cannot be confirmed.
    bool showAlarm(const QString& text, const std::function<void(QDialog&)>& whileOpen)
    {
        const QPointer<AlarmDialog> dialog = openNewAlarm(text, beeper);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        whileOpen(*dialog);
        const bool closed = QTest::qWaitFor([&dialog] { return dialog == nullptr || !dialog->isVisible(); }, kDeadlineMs);
        if (dialog != nullptr && dialog->isVisible())
            dialog->QDialog::done(QDialog::Accepted);
        delete dialog;
        return closed;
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
    const QPointer<AlarmDialog> dialog = openNewAlarm(QString::fromStdString(kDefaultAlarmText), timed);
    bool stoppedAtOk = false;
    timed.onBeep = [&] {
        if (timed.times.size() == 3 && dialog != nullptr) {
            QTest::mouseClick(okButton(*dialog), Qt::LeftButton);
            stoppedAtOk = !dialog->findChild<QTimer*>(QStringLiteral("timBeep"))->isActive();
        }
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog == nullptr; }, 2 * kDeadlineMs)) << "the beeps did not come";

    ASSERT_EQ(timed.times.size(), 3u);
    EXPECT_GE(timed.times[0], 450);
    EXPECT_GE(timed.times[1] - timed.times[0], 450);
    EXPECT_GE(timed.times[2] - timed.times[1], 450);
    EXPECT_TRUE(stoppedAtOk) << "the beeps go on after OK";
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
            openAfterRefusals = dialog.isVisible();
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
            // Shown without taking the keyboard, which a modal dialog would take.
            EXPECT_TRUE(dialog.testAttribute(Qt::WA_ShowWithoutActivating));
            EXPECT_FALSE(dialog.isModal());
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

// A clock window whose alarm is the real dialog, confirmed through the clock's own
// report.
class DialogPort : public FakeClockView {
public:
    explicit DialogPort(Beeper& beeper) : m_Beeper(beeper) {}
    void openAlarm(const std::string& text) override
    {
        FakeClockView::openAlarm(text);
        AlarmDialog* dialog = openNewAlarm(QString::fromStdString(text), m_Beeper);
        QObject::connect(dialog, &QDialog::finished, [this] { confirmed(); });
    }

    std::function<void()> confirmed;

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
    port.confirmed = [&clock] { clock.onAlarmConfirmed(); };
    clock.load(store, Font{"Sans", 9, false, false});
    clock.onMenuCommand(MenuCommand::Countdown1);
    const auto tick = [&] {
        time.advance(100);
        clock.onTick();
        QCoreApplication::processEvents();
    };

    while (port.alarms.empty() && time.now().minute < 2)
        tick();
    ASSERT_EQ(port.alarms.size(), 1u);
    EXPECT_EQ(port.alarms[0], kDefaultAlarmText);
    EXPECT_EQ(clock.readout(), "0");
    EXPECT_EQ(time.now().minute, 1);
    EXPECT_EQ(time.now().second, 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return openAlarm() != nullptr; }, kDeadlineMs));

    // Five seconds of ticks and repaints, which all find the countdown expired: one
    // dialog stays open.
    for (int i = 0; i < 50; ++i) {
        tick();
        clock.onResize();
    }
    EXPECT_EQ(port.alarms.size(), 1u);
    EXPECT_EQ(openAlarms(), 1);
    EXPECT_EQ(clock.readout(), "0");
    EXPECT_EQ(clock.countdownMinutes(), 1);

    QTest::mouseClick(okButton(*openAlarm()), Qt::LeftButton);
    EXPECT_EQ(clock.countdownMinutes(), 0);
    EXPECT_EQ(clock.hourDivisions(), 12);
    EXPECT_EQ(clock.minuteDivisions(), 60);
    EXPECT_EQ(port.repaints, 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return openAlarms() == 0; }, kDeadlineMs));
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
