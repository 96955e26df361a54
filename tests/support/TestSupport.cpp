/*
 * Lets tests drive the clock's time, view and settings store by hand and inspect what was asked of
 * them. Time moves by the amounts a test gives; the view measures text with fixed sizes and notes
 * how it was called; the store keeps its texts in a map.
 */
#include "FakeClockView.h"
#include "FakeTimeSource.h"

#include <algorithm>

namespace maruclock::test {

FakeTimeSource::FakeTimeSource(LocalDateTime start) : m_Now(start) {}

void FakeTimeSource::advance(std::int64_t milliseconds)
{
    m_SteadyMs += milliseconds;
    jumpWallClock(milliseconds);
}

void FakeTimeSource::jumpWallClock(std::int64_t milliseconds)
{
    // Carry through the fields of a local date-time; months are taken as 31 days,
    // which is all the tests' day changes need.
    std::int64_t total = ((std::int64_t{m_Now.day} * 24 + m_Now.hour) * 60 + m_Now.minute) * 60'000
        + std::int64_t{m_Now.second} * 1000 + m_Now.millisecond + milliseconds;
    // Each remainder fills one field and the quotient carries on: 1 March 23:59:59.500 plus 1000
    // ms gives 172800500, hence day 2, 0:00:00.500. Only days above 31 reach the month, so a
    // backward jump must stay within it.
    m_Now.millisecond = static_cast<int>(total % 1000);
    total /= 1000;
    m_Now.second = static_cast<int>(total % 60);
    total /= 60;
    m_Now.minute = static_cast<int>(total % 60);
    total /= 60;
    m_Now.hour = static_cast<int>(total % 24);
    m_Now.day = static_cast<int>(total / 24);
    while (m_Now.day > 31) {
        m_Now.day -= 31;
        ++m_Now.month;
    }
}

LocalDateTime at(int hour, int minute, int second, int millisecond)
{
    return {2026, 3, 1, hour, minute, second, millisecond};
}

TwipsSize FakeClockView::textSize(const std::string& text)
{
    return {kCharWidth * static_cast<double>(text.size()), kTextHeight};
}

ShapeMetrics FakeClockView::shapeMetrics() const
{
    return {size, TwipsPerPixel{15, 15}, 0, 0};
}

void FakeClockView::openSettingsDialog(ClockSettings& settings)
{
    // Notes the latest topmost state at this moment, false if none was ever set.
    topMostDuringSettings.push_back(!topMostCalls.empty() && topMostCalls.back());
    settingsDialog = &settings;
}

const FaceText* FakeClockView::numeral(const std::string& label) const
{
    const auto& numerals = face.dial.numerals;
    const auto it = std::find_if(numerals.begin(), numerals.end(), [&label](const FaceText& n) { return n.text == label; });
    return it == numerals.end() ? nullptr : &*it;
}

std::optional<std::string> MemoryStore::readText(std::string_view key) const
{
    const auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void MemoryStore::writeText(std::string_view key, const std::string& text)
{
    values[std::string(key)] = text;
    // Repeated keys are listed again here, though the map keeps only the last text.
    writeOrder.emplace_back(key);
}

} // namespace maruclock::test
