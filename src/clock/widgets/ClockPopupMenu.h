#pragma once

#include "clock/MenuModel.h"

#include <QCoreApplication>
#include <QMenu>

#include <array>
#include <functional>

namespace maruclock {

// The popup menu shown for a MenuModel; each action reports its command. The
// actions are named mnuP0..mnuP9 in menu order, separators included, for tests and
// UI automation.
class ClockPopupMenu : public QMenu {
    Q_DECLARE_TR_FUNCTIONS(ClockPopupMenu)

public:
    ClockPopupMenu(std::function<void(MenuCommand)> onCommand, QWidget* parent);

    // Brings every action in line with the model.
    void sync(const MenuModel& model);

    // Pops the menu up at globalPosition. Opened from the keyboard, its first item
    // is highlighted at once, so Enter chooses it and the arrows go on from it (Qt
    // would leave it unhighlighted and take the first Enter for highlighting).
    void open(QPoint globalPosition, bool fromKeyboard);

private:
    std::array<QAction*, MenuModel::kItemCount> m_Actions{};
};

} // namespace maruclock
