/*
 * Opens Qt's real colour and font dialogs through StandardPickers and compares what comes back.
 * whileModal takes the call that opens the dialog and a callback that acts on it while it is open,
 * then returns the call's result. Both tests run one call twice from the same start value, ending
 * it once with reject and once with accept.
 */
#include "DialogDriver.h"

#include <QColorDialog>
#include <QFontDialog>

namespace maruclock::test {
namespace {

// The toolkit's own pickers behind the dialog: each starts from the value it is
// given, reports a cancel as no choice and a confirmation as the value chosen.
TEST(StandardPickersTest, ColourPickerStartsFromTheGivenColour)
{
    StandardPickers pickers;
    const QColor start(0x12, 0x34, 0x56);
    const QColor other(0xAB, 0xCD, 0xEF);
    const auto pick = [&] { return pickers.pickColour(start, nullptr); };

    EXPECT_EQ(whileModal<std::optional<QColor>>(pick, [&](QDialog& d) {
        auto& picker = dynamic_cast<QColorDialog&>(d);
        EXPECT_EQ(picker.currentColor(), start);
        // The selection moves off the start before the cancel, so a picker that returned its
        // current colour regardless would give this one instead of nullopt.
        picker.setCurrentColor(other);
        picker.reject();
    }), std::nullopt);

    EXPECT_EQ(whileModal<std::optional<QColor>>(pick, [&](QDialog& d) {
        auto& picker = dynamic_cast<QColorDialog&>(d);
        EXPECT_EQ(picker.currentColor(), start);
        picker.setCurrentColor(other);
        picker.accept();
    }), other);
}

TEST(StandardPickersTest, FontPickerStartsFromTheGivenFont)
{
    StandardPickers pickers;
    QFont start(QStringLiteral("DejaVu Sans"));
    start.setPointSize(14);
    start.setBold(true);
    const auto pick = [&] { return pickers.pickFont(start, nullptr); };

    EXPECT_EQ(whileModal<std::optional<QFont>>(pick, [](QDialog& d) { d.reject(); }), std::nullopt);

    const std::optional<QFont> chosen = whileModal<std::optional<QFont>>(pick, [](QDialog& d) {
        auto& picker = dynamic_cast<QFontDialog&>(d);
        EXPECT_EQ(picker.currentFont().family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(picker.currentFont().pointSize(), 14);
        picker.accept();
    });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(chosen->pointSizeF(), 14);
    // Bold was set on the start font alone, so it can only have come back through the dialog.
    EXPECT_TRUE(chosen->bold());
    EXPECT_FALSE(chosen->italic());
}

} // namespace
} // namespace maruclock::test
