#pragma once

#include "settings/ClockSettings.h"
#include "settings/widgets/Pickers.h"
#include "support/QtApplicationEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace maruclock::test {

inline ::testing::Environment* const kQtApplication = ::testing::AddGlobalTestEnvironment(
    new QtApplicationEnvironment<QApplication>("settings_dialog_test"));

// Where a part of a scroll bar (an arrow, the thumb) lies, in the bar's pixels.
inline QRect scrollBarPart(const QScrollBar& bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

// Pickers that answer from queues and remember what they were started from. An empty
// queue answers as a cancelled picker does.
class FakePickers : public Pickers {
public:
    std::optional<QColor> pickColour(const QColor& initial, QWidget*) override
    {
        coloursAsked.push_back(initial);
        return next(colours);
    }
    std::optional<QFont> pickFont(const QFont& initial, QWidget*) override
    {
        fontsAsked.push_back(initial);
        return next(fonts);
    }

    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<QFont>> fonts;
    std::vector<QColor> coloursAsked;
    std::vector<QFont> fontsAsked;

private:
    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>>& queue)
    {
        if (queue.empty())
            return std::nullopt;
        std::optional<T> answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

// Runs show (which opens a modal dialog) and, once that dialog is up, whileOpen with
// it; whileOpen must close it. A dialog still open after a few seconds is rejected
// and the test fails, so a broken test cannot hang.
template <typename Result>
Result whileModal(const std::function<Result()>& show, const std::function<void(QDialog&)>& whileOpen)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog is open";
            return;
        }
        ran = true;
        whileOpen(*dialog);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->reject();
        }
    });
    watchdog.start(10'000);
    const Result result = show();
    EXPECT_TRUE(ran);
    return result;
}

// The control of that name; a missing control ends the test program, since nothing
// may be thrown through the dialog's event loop.
template <typename T>
T& child(QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("no control %s", name);
    return *found;
}

} // namespace maruclock::test
