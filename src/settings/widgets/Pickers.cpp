#include "Pickers.h"

#include <QColorDialog>
#include <QFontDialog>

namespace maruclock {

std::optional<QColor> StandardPickers::pickColour(const QColor& initial, QWidget* parent)
{
    // An empty title gives the dialog its own, translated one.
    const QColor chosen = QColorDialog::getColor(initial, parent, QString());
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QFont> StandardPickers::pickFont(const QFont& initial, QWidget* parent)
{
    // The font dialog lists the font database, which holds only installed fonts.
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, initial, parent);
    if (!chosen)
        return std::nullopt;
    return font;
}

} // namespace maruclock
