#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

namespace maruclock {

// Keeps a window that a tiling window manager floats at the place it asked for
// when it is first shown. i3 moves such a window once it is mapped, by the border
// it would have drawn even where it draws none, which, saved as the window's place,
// would move it further at every start: that move is answered once by asking for
// the place again, which it honours for a mapped window. Moves after the user's
// first input in the window, or after the window manager has had its moment, are
// the user's and stay.
class FirstPlacement : public QObject {
public:
    // Watches window's first show; lives as the window's child.
    explicit FirstPlacement(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    QWidget& m_Window;
    bool m_Placing = false;
    QRect m_Asked;
    QTimer m_Moment;
};

} // namespace maruclock
