#pragma once

#include <QImage>
#include <functional>

#include "Ports/Image.h"

namespace vanto {

class AppModel;
class CameraFrames;
class Prefs;

// What the home row's cards are built with: the hub that owns every service, and what the views need
// of the desktop that no service carries.
struct CardServices {
    AppModel& app;
    Prefs& prefs;
    CameraFrames* camera = nullptr; // the camera's pictures; none where there is no camera
    // The picture behind a model's image (album art, a player's icon); a null image for none.
    std::function<QImage(const ImagePtr&)> image = {};
    // Opens the user's calendar application; false when there is none. Unset: there is none.
    std::function<bool()> openCalendar = {};
};

} // namespace vanto
