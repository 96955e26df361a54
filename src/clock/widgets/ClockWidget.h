#pragma once

#include "CircleCut.h"
#include "FaceImage.h"
#include "ReadoutAccessibility.h"
#include "RoundShape.h"
#include "clock/ClockController.h"
#include "clock/ClockView.h"
#include "platform/widgets/WallClockTicker.h"
#include "settings/SettingsFile.h"
#include "settings/widgets/Pickers.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <optional>
#include <string>

namespace maruclock {

class CaptionBar;
class ClockPopupMenu;
class DesktopSizeLimit;
class DragToMove;
class InputHold;

// The title-less clock window. It translates window events into ClockController
// calls and carries out what the controller asks of it: it paints the face the
// controller computes, and opens its dialogs, which report back when they close.
class ClockWidget : public QWidget, private ClockView {
public:
    // settingsFile: this user's settings file, read and written through the window's
    // load and unload. tickPeriod: how often the window looks at the time, at each
    // whole period of the wall clock; a second, or less for a test whose fake clock
    // runs faster than the real one.
    ClockWidget(ClockSettings& settings, SettingsFile& settingsFile, const TimeSource& time, Beeper& beeper,
        std::chrono::milliseconds tickPeriod = std::chrono::seconds(1));
    ~ClockWidget() override;

    // The load sequence: placement, settings, menu, shape and the first face.
    void load();
    // The unload: the ticks stopped, the settings and the placement written. Runs
    // once, on closing or at the program's end, also through exit() (Qt's end when
    // the display goes away), so it touches no window.
    void unload();
    // Writes the settings and the window's placement to the settings file now.
    void saveSettings();

    const ClockController& controller() const { return m_Controller; }

    // Commands from a second start of the program.
    // Un-minimised, on the current desktop, raised and activated, and an open
    // settings dialog on top of it; while the alarm is open, the alarm is activated
    // instead.
    void bringToFront();
    // A countdown of minutes (1..32767), as the menu starts one.
    void startCountdown(std::int16_t minutes);
    void stopCountdown();
    // The settings dialog, as the menu opens it, brought to the front once shown.
    void openSettings();

    // Width of the sizable border around the client area, in pixels.
    static constexpr int kBorder = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // ClockView
    TwipsSize faceSize() const override { return m_Face.size(); }
    TwipsSize textSize(const std::string& text) override { return m_Face.textSize(text); }
    void setFaceFont(const Font& font) override { m_Face.setFont(font); }
    void showFace(const FaceModel& face) override;
    void repaintFace() override { update(); }
    ShapeMetrics shapeMetrics() const override;
    void setRoundShape(const std::optional<PixelRect>& box) override;
    void setCaptionBarVisible(bool visible) override;
    void setTopMost(bool topMost) override;
    void setChimeTimerRunning(bool running) override;
    void openAlarm(const std::string& text) override;
    void openSettingsDialog(ClockSettings& settings) override;
    void closeWindow() override;

    // After a dialog: the clock window is active again.
    void takeKeyboardBack();
    QRect clientRect() const;
    void updateFaceGeometry();
    QSize captionBarSize() const;
    void placeCaptionBar();
    void updateMinimumSize();
    void popUpMenu(QPoint globalPosition, bool fromKeyboard);
    Qt::Edges resizeEdgesAt(QPoint position) const;

    SettingsFile& m_SettingsFile;
    GeneralSettingsStore m_Store{m_SettingsFile};
    Beeper& m_Beeper;
    StandardPickers m_Pickers; // of the settings dialog
    FaceImage m_Face;
    ClockController m_Controller;
    ReadoutAccessibility m_ReadoutAccessibility{*this};
    DragToMove* m_DragToMove;
    CaptionBar* m_CaptionBar;
    InputHold* m_AlarmHold; // the clock's input while the alarm is open
    bool m_KeyboardBackToClock = false;    // after OK: the user chose the clock while the alarm was open
    unsigned m_KeyboardBeforeAlarm = 0;    // X window with the keyboard as the alarm came; 0 for none
    DesktopSizeLimit* m_SizeLimit = nullptr;
    ClockPopupMenu* m_Menu = nullptr;
    WallClockTicker m_Ticker;
    QTimer m_ChimeTimer;
    bool m_Unloaded = false;
    std::optional<PixelRect> m_SavedPlacement; // until the load's shape places the window
    RoundShape m_Shape;
    CircleCut m_CircleCut; // for the round shape, with a compositor
};

} // namespace maruclock
