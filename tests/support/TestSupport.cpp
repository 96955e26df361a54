#include "FakeClockView.h"
#include "FakeTimeSource.h"
#include "RecordingSurface.h"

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

void RecordingSurface::resize(double widthTwips, double heightTwips)
{
    m_Width = widthTwips;
    m_Height = heightTwips;
}

void RecordingSurface::record(Op op)
{
    op.fore = m_Fore;
    op.fill = m_Fill;
    op.back = m_Back;
    op.penWidth = m_Pen;
    m_Ops.push_back(std::move(op));
}

void RecordingSurface::clear()
{
    m_Ops.clear();
    record({Kind::Clear, {}, {}, 0, {}});
}

void RecordingSurface::circle(TwipsPoint centre, std::int32_t radius)
{
    record({Kind::Circle, centre, {}, radius, {}});
}

void RecordingSurface::line(TwipsPoint from, TwipsPoint to)
{
    record({Kind::Line, from, to, 0, {}});
}

void RecordingSurface::point(TwipsPoint at)
{
    record({Kind::Point, at, {}, 0, {}});
}

TextExtent RecordingSurface::textExtent(const std::string& text)
{
    return {kCharWidth * static_cast<double>(text.size()), kTextHeight};
}

void RecordingSurface::printText(TwipsPoint topLeft, const std::string& text)
{
    record({Kind::Text, topLeft, {}, 0, text});
}

std::vector<RecordingSurface::Op> RecordingSurface::opsOf(Kind kind) const
{
    std::vector<Op> found;
    std::copy_if(m_Ops.begin(), m_Ops.end(), std::back_inserter(found), [kind](const Op& op) { return op.kind == kind; });
    return found;
}

const RecordingSurface::Op* RecordingSurface::textOp(const std::string& text) const
{
    const auto it = std::find_if(m_Ops.begin(), m_Ops.end(),
        [&text](const Op& op) { return op.kind == Kind::Text && op.text == text; });
    return it == m_Ops.end() ? nullptr : &*it;
}

ShapeMetrics FakeClockView::shapeMetrics() const
{
    return {face.widthTwips(), face.heightTwips(), 15, 15, 0, 0};
}

void FakeClockView::runAlarm(const std::string& caption)
{
    alarms.push_back(caption);
    if (whileAlarmOpen)
        whileAlarmOpen();
}

void FakeClockView::runSettingsDialog(ClockSettings& settings)
{
    topMostDuringSettings.push_back(!topMostCalls.empty() && topMostCalls.back());
    if (whileSettingsOpen)
        whileSettingsOpen(settings);
}

std::optional<std::string> MemoryStore::readText(std::string_view key) const
{
    const auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void MemoryStore::writeText(std::string_view key, const std::string& text)
{
    values[std::string(key)] = text;
    writeOrder.emplace_back(key);
}

} // namespace maruclock::test
