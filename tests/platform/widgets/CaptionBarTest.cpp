/*
 * Puts a caption bar into a real window and checks that its close button exists only once the bar
 * is shown, takes no keyboard focus and turns a mouse click into one signal of the bar.
 */
#include "platform/widgets/CaptionBar.h"
#include "support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace maruclock::test {
namespace {

::testing::Environment* const kQt
    = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QApplication>("caption_bar_test"));

TEST(CaptionBarTest, MakesItsNamedCloseButtonWhenFirstShownAndReportsItsClick)
{
    QWidget window;
    window.resize(200, 100);
    CaptionBar bar(&window);
    bar.setGeometry(150, 0, 50, 24);
    bar.hide();
    EXPECT_EQ(bar.findChild<QAbstractButton*>(), nullptr) << "a round clock never shows the bar";

    // A child widget is visible only when its window is too, and the explicit hide() above holds
    // until bar.show(), so both calls are needed.
    window.show();
    bar.show();
    auto* close = bar.findChild<QAbstractButton*>(QStringLiteral("close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->accessibleName(), QStringLiteral("閉じる"));
    EXPECT_EQ(close->focusPolicy(), Qt::NoFocus) << "the keyboard stays with the clock";
    QSignalSpy closeClicked(&bar, &CaptionBar::closeClicked);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(closeClicked.count(), 1);
}

} // namespace
} // namespace maruclock::test
