#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

class QWidget;

namespace maruclock {

// Follows whether a compositing manager runs on a window's X screen, that is
// whether some client owns the screen's _NET_WM_CM_Sn selection, and reports every
// change: a compositor may start and stop while the program runs (a desktop that
// suspends compositing for a full-screen game, a user who switches it off). The
// X server tells of each change of owner (XFixes selection events), so nothing is
// polled. Never active off X11.
class CompositorWatch : public QObject, private QAbstractNativeEventFilter {
public:
    using Changed = std::function<void(bool active)>;

    // Watches the screen of window, whose platform window this makes.
    CompositorWatch(QWidget& window, Changed changed);
    ~CompositorWatch() override;

    bool active() const { return m_Active; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool ownerExists() const;

    Changed m_Changed;
    unsigned m_Selection = 0;   // the _NET_WM_CM_Sn atom
    unsigned m_FirstEvent = 0;  // of the XFixes extension; 0 without it
    bool m_Active = false;
};

} // namespace maruclock
