#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "NotchTestEnv.h"
#include "UI/Notch/NotchContext.h"
#include "UI/Notch/NotchRootView.h"

namespace vanto::test {

// Test tooling: builds a notch root view for a scene and renders it offscreen at scale 2.
struct NotchScene {
    NotchTestEnv env;
    NotchContext ctx;
    std::unique_ptr<NotchModel> model;
    std::unique_ptr<NotchRootView> root;

    // A closed notch on the 1512 by 982 laptop display, demo values in the context.
    explicit NotchScene(NotchGeometry geometry = laptopGeometry());
    ~NotchScene();

    // Runs the model's deferred work and lays the view out at the panel's size for the shape.
    void settle();
    // The panel's frame size for the current shape: 80 wider and 26 taller.
    QSize panelSize() const;
    // The root view rendered at device pixel ratio 2, on transparency or on a backdrop.
    QImage render(bool backdrop = false);
};

// Renders any widget at device pixel ratio 2 with its children.
QImage renderAt2x(QWidget& w, bool backdrop = false);
// Writes the image to <build>/renders/<name>.png and returns the path.
QString saveRender(const QImage& img, const std::string& name);

// Runs the event loop until the condition holds or the time is up; answers the condition.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// The top rows of the X server's screen once a moment is drawn there (lit pixels on the black notch
// and root) and has stopped moving: two grabs in a row alike.
QImage drawnScreenTop(int height = 160);

// A pixel is opaque black (anti-aliased edges excluded).
bool isSolidBlack(QRgb px);
// The longest run of solid black pixels in a row of the image.
int blackRun(const QImage& img, int y);

} // namespace vanto::test
