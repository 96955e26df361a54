#pragma once

#include <QColor>
#include <QFont>

#include <optional>

class QWidget;

namespace maruclock {

// The colour and font pickers the settings dialog opens. Each returns the user's
// choice, or nothing when the user cancelled or the picker failed.
class Pickers {
public:
    virtual ~Pickers() = default;

    // Starts from initial.
    virtual std::optional<QColor> pickColour(const QColor& initial, QWidget* parent) = 0;
    // Starts from initial and offers only fonts that are installed.
    virtual std::optional<QFont> pickFont(const QFont& initial, QWidget* parent) = 0;
};

// The toolkit's standard colour and font dialogs.
class StandardPickers : public Pickers {
public:
    std::optional<QColor> pickColour(const QColor& initial, QWidget* parent) override;
    std::optional<QFont> pickFont(const QFont& initial, QWidget* parent) override;
};

} // namespace maruclock
