#pragma once

#include <QScrollBar>

namespace maruclock {

// A countdown scroll bar of the settings dialog (0..60 minutes): a tab stop that
// steps one minute for every key, arrow and click in the trough. Left, Down and
// Page Down make the countdown a minute shorter, Right, Up and Page Up a minute
// longer, Home 0 and End 60. Qt's own horizontal bar (6.4) steps ten for a page and
// the trough, and has every arrow key and both page keys the other way round: Left,
// Down and Page Down lengthen there.
//
// Every action of the user on the bar is reported by chosen(), also one that leaves
// the bar where it stood: the length the dialog holds may lie outside the bar's
// range (75, shown at 60), and End on a bar at 60 must still choose 60.
//
// To assistive technology it is a scroll bar named by its accessible name whose
// value is the length its label shows (setShownLength), not the thumb's position.
class CountdownBar : public QScrollBar {
    Q_OBJECT

public:
    explicit CountdownBar(QWidget* parent = nullptr);

    // The length the dialog holds for this bar, which may lie outside its range.
    int shownLength() const { return m_ShownLength; }
    void setShownLength(int minutes);

    // Moves the bar to position (clamped) as the user's choice.
    void choose(int position);

signals:
    // The user moved the bar to position, or acted on it and left it there.
    void chosen(int position);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onAction(int action);

    int m_ShownLength = 0;
};

} // namespace maruclock
