#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace vanto::test {

// Test tooling for any view: renders it offscreen, saves the picture, waits on the event loop and
// reads what the screen shows. Made in vanto_test_render with the notch scenes (NotchRender.h).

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
