#pragma once

#include <QWidget>

namespace controls {

// A thin borderless bar with the vertical-resize pointer. The window moves
// its controls itself: the bar only reports the press and the release, with
// the release point relative to the bar, in twips (Y negative above it).
// Qt reports the release to the bar that was pressed, as the classic bar did.
class SplitterBar : public QWidget {
    Q_OBJECT

public:
    explicit SplitterBar(QWidget* parent = nullptr);

signals:
    // Button: 1 left, 2 right, 4 middle; Shift: the classic shift state.
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace controls
