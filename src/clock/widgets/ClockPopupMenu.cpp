/*
 * Shows a MenuModel as a Qt menu and reports the chosen command. The constructor fixes the layout
 * and connections, while sync() copies in captions and flags. Call sync() before open(), because
 * open() picks the item to highlight by the visible and enabled states set there.
 */
#include "ClockPopupMenu.h"

namespace maruclock {

ClockPopupMenu::ClockPopupMenu(std::function<void(MenuCommand)> onCommand, QWidget* parent)
    : QMenu(tr("ポップアップ"), parent)
{
    // A popup menu has no visible title; assistive technology is told it.
    setAccessibleName(title());
    const MenuModel initial;
    for (std::size_t index = 0; index < MenuModel::kItemCount; ++index) {
        const MenuItem& item = initial.items()[index];
        QAction* action = nullptr;
        if (item.isSeparator()) {
            action = addSeparator();
        } else {
            action = addAction(QString());
            const MenuCommand command = *item.command;
            // The command is copied into the lambda, since the model it was read from is gone once
            // the constructor returns.
            connect(action, &QAction::triggered, this, [onCommand, command] { onCommand(command); });
            action->setCheckable(command == MenuCommand::TopMost);
        }
        action->setObjectName(QStringLiteral("mnuP%1").arg(index));
        m_Actions[index] = action;
    }
}

void ClockPopupMenu::sync(const MenuModel& model)
{
    for (std::size_t index = 0; index < MenuModel::kItemCount; ++index) {
        const MenuItem& item = model.items()[index];
        QAction* action = m_Actions[index];
        if (!item.isSeparator())
            action->setText(QString::fromStdString(item.caption));
        action->setVisible(item.visible);
        action->setEnabled(item.enabled);
        // A click toggles the check mark by itself; this puts it back to the model's state,
        // without emitting triggered.
        if (action->isCheckable())
            action->setChecked(item.checked);
    }
}

void ClockPopupMenu::open(QPoint globalPosition, bool fromKeyboard)
{
    // popup() returns at once without waiting for a choice, so the highlight below is set on the
    // open menu.
    popup(globalPosition);
    if (!fromKeyboard)
        return;
    for (QAction* action : m_Actions) {
        // Hidden and disabled items can't be chosen, so the highlight goes to the first one that
        // can.
        if (!action->isSeparator() && action->isVisible() && action->isEnabled()) {
            setActiveAction(action);
            return;
        }
    }
}

} // namespace maruclock
