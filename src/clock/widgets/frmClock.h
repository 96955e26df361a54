#pragma once

#include "QtFaceSurface.h"
#include "clock/ClockWindow.h"
#include "clock/ClockWindowPort.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

namespace maruclock {

class CaptionBar;
class ClockMenu;
class WindowHelper;

// The title-less clock window. It translates window events into ClockWindow calls
// and carries out what ClockWindow asks of it; the face is painted into an image
// that the window only copies on expose.
class frmClock : public QWidget, private ClockWindowPort {
public:
    frmClock(ClockSettings& settings, const TimeSource& time, Beeper& beeper, std::string storeName);
    ~frmClock() override;

    // The load sequence: helper, settings, menu, shape and the first face.
    void load();
    // The unload sequence: settings written, every other window closed. Runs once.
    void unload();

    const ClockWindow& logic() const { return m_Logic; }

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
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // ClockWindowPort
    FaceSurface& surface() override { return m_Surface; }
    ShapeMetrics shapeMetrics() const override;
    void setWindowRegion(const std::optional<PixelBox>& box) override;
    void setCaptionBarVisible(bool visible) override;
    void setTopMost(bool topMost) override;
    void setChimeTimerRunning(bool running) override;
    void runAlarm(const std::string& caption) override;
    void runSettingsDialog(ClockSettings& settings) override;
    void repaintFromSurface() override;
    void closeWindow() override;

    WindowHelper& helper();
    QRect clientRect() const;
    void updateSurfaceGeometry();
    void placeCaptionBar();
    void popUpMenu(QPoint globalPosition);
    Qt::Edges resizeEdgesAt(QPoint position) const;

    ClockSettings& m_Settings;
    Beeper& m_Beeper;
    std::string m_StoreName;
    QtFaceSurface m_Surface;
    ClockWindow m_Logic;
    std::unique_ptr<WindowHelper> m_Helper;
    CaptionBar* cpbClock;
    ClockMenu* m_Menu = nullptr;
    QTimer timClock;
    QTimer timBeep;
    bool m_Unloaded = false;
    bool m_Translucent = false;
    std::optional<PixelBox> m_Circle; // the round shape in window pixels, while round
};

} // namespace maruclock
