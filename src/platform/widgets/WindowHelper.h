#pragma once

#include "platform/SettingsFile.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <string>

class QWidget;

namespace maruclock {

// A window's helper: its settings store, moving the title-less window by dragging its
// body, remembering its place across runs, and keeping it on top.
class WindowHelper : public QObject {
public:
    explicit WindowHelper(QObject* parent = nullptr);

    void AttachForm(QWidget* window);
    // Opens the settings file of this store name (see settingsFilePath).
    void SetStoreName(const std::string& storeName);
    // Drag the window's body with the left button to move it. The move starts only
    // once the pointer has travelled the platform's drag distance, so clicks and
    // double-clicks still reach the window.
    void SetFlag1(bool dragMoves);
    // Restore the window's place and size now, from the store, and save them at Flush.
    void SetFlag2(bool remembersPlacement);
    // Keep the window above all others, or let it sink back among them; position,
    // size and shape stay as they are.
    void SetTopMost(bool topMost);

    // The store of the settings keys ("General").
    SettingsStore& store() { return m_Store; }
    // Saves the window's place (when remembered) and writes the store to disk.
    bool Flush();

    // Forget a pressed button, so a press the window handles itself (a border resize)
    // does not also start a move.
    void cancelDrag() { m_Pressed = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restorePlacement();
    void savePlacement();
    void moveWith(QPoint globalPosition);

    QPointer<QWidget> m_Window;
    SettingsFile m_File;
    GeneralSettingsStore m_Store{m_File};
    bool m_DragMoves = false;
    bool m_RemembersPlacement = false;

    bool m_Pressed = false;
    bool m_Moving = false;
    QPoint m_PressGlobal;
    QPoint m_WindowAtPress;
};

} // namespace maruclock
