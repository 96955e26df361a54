#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/CloseButton.h"
#include "support/QtApplicationEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>

namespace maruclock::test {
namespace {

::testing::Environment* const kQt
    = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment<QApplication>("caption_bar_test"));

// The close button stands in for an auto-raising QToolButton with the style's close
// icon: the user must not see the difference, at rest, under the mouse or pressed.
TEST(CloseButtonTest, LooksLikeTheAutoRaisingToolButtonInEveryState)
{
    struct Case {
        const char* name;
        bool underMouse;
        bool down;
        QSize size;
    };
    const Case cases[] = {
        {"at rest", false, false, {22, 20}},
        {"under the mouse", true, false, {22, 20}},
        {"pressed", true, true, {22, 20}},
        {"pressed, the mouse moved off", false, true, {22, 20}},
        {"under the mouse, wide", true, false, {60, 24}},
        {"at rest, smaller than the icon", false, false, {9, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton reference;
        reference.setIcon(reference.style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, &reference));
        reference.setAutoRaise(true);
        CloseButton button(nullptr);
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(&reference), static_cast<QAbstractButton*>(&button)}) {
            b->setFocusPolicy(Qt::NoFocus);
            b->resize(c.size);
            b->setAttribute(Qt::WA_UnderMouse, c.underMouse);
            b->setDown(c.down);
        }
        const QImage expected = reference.grab().toImage();
        const QImage actual = button.grab().toImage();
        ASSERT_EQ(actual.size(), expected.size());
        EXPECT_TRUE(actual == expected);
    }
    QToolButton reference;
    reference.setIcon(reference.style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, &reference));
    reference.setAutoRaise(true);
    EXPECT_EQ(CloseButton(nullptr).sizeHint(), reference.sizeHint()) << "the caption bar's layout depends on it";
}

TEST(CaptionBarTest, MakesItsNamedCloseButtonWhenFirstShownAndReportsItsClick)
{
    QWidget window;
    window.resize(200, 100);
    CaptionBar bar(&window);
    bar.setGeometry(150, 0, 50, 24);
    bar.hide();
    EXPECT_EQ(bar.findChild<QAbstractButton*>(), nullptr) << "a round clock never shows the bar";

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
