#pragma once

#include <QMenu>

#include <array>
#include <functional>

namespace maruclock {

class PopupMenu;

// The popup menu shown for a PopupMenu model; each action reports its item index.
class ClockMenu : public QMenu {
public:
    ClockMenu(std::function<void(int)> onCommand, QWidget* parent);

    // Brings every action in line with the model.
    void sync(const PopupMenu& model);

private:
    std::array<QAction*, 10> m_Actions{};
};

} // namespace maruclock
