#pragma once

#include <QWidget>

namespace vanto {

class NotchContext;
class NotchModel;
class NotchRootView;

// A stand-in desktop for a still picture: a wallpaper, a menu bar, and the notch of the model at
// the top centre, 1100 points wide and as high as asked. The whole tree draws its still state.
class Stage : public QWidget {
public:
    static constexpr int kWidth = 1100;

    Stage(NotchModel& model, int height, NotchContext& context);

    // Lays everything out and ends every animation, as before a frame is drawn.
    void settle();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintMenuBar(QPainter& p);
    NotchRootView* m_root = nullptr;
};

} // namespace vanto
