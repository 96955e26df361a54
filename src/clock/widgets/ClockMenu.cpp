/*
 * Mirrors a PopupMenu model as Qt actions, one at the same position for each item. The constructor
 * builds the fixed layout and connects the command items to onCommand. Captions and flags arrive
 * only through sync(), which has to run before the menu is shown.
 */
#include "ClockMenu.h"

#include "clock/PopupMenu.h"

namespace maruclock {

ClockMenu::ClockMenu(std::function<void(int)> onCommand, QWidget* parent) : QMenu(QStringLiteral("ポップアップ"), parent)
{
    static_assert(std::tuple_size_v<decltype(m_Actions)> == PopupMenu::kItemCount);
    // This default model serves only to tell where the separators go.
    const PopupMenu initial;
    for (int index = 0; index < PopupMenu::kItemCount; ++index) {
        QAction* action = nullptr;
        if (initial.item(index).isSeparator()) {
            action = addSeparator();
        } else {
            action = addAction(QString());
            // The callback and index are captured by value because the action outlives this
            // constructor call.
            connect(action, &QAction::triggered, this, [onCommand, index] { onCommand(index); });
        }
        action->setObjectName(QStringLiteral("mnuP%1").arg(index));
        m_Actions.at(static_cast<std::size_t>(index)) = action;
    }
    m_Actions.at(kMenuTopMost)->setCheckable(true);
}

void ClockMenu::sync(const PopupMenu& model)
{
    for (int index = 0; index < PopupMenu::kItemCount; ++index) {
        const MenuItem& item = model.item(index);
        QAction* action = m_Actions.at(static_cast<std::size_t>(index));
        if (!item.isSeparator())
            action->setText(QString::fromStdString(item.caption));
        action->setVisible(item.visible);
        action->setEnabled(item.enabled);
        // setChecked() doesn't emit triggered, so syncing the check mark doesn't run the command.
        if (action->isCheckable())
            action->setChecked(item.checked);
    }
}

} // namespace maruclock
