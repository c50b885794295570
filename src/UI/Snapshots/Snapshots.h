#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Core/NotchGeometry.h"
#include "Core/ShelfItem.h"

namespace vanto {

class AppModel;
class MainQueue;
class NotchContext;
class Prefs;
struct NotchEnvironment;

// The demo mode: fixed demo data written straight into the hub's services (none of them runs) and
// twenty still scenes of a demo notch drawn to PNG files. Main thread only.
namespace Snapshots {

// What the scenes are drawn from: the hub with its services and settings, what a notch model reads
// of them, and the context the notch views are built with (with the same card and shelf hooks as
// the live panels).
struct Hub {
    MainQueue& queue;
    AppModel& app;
    Prefs& prefs;
    NotchEnvironment& environment;
    NotchContext& context;
};

// Renders the scenes into the folder (made with its parents when missing) and prints one line per
// scene on standard output: "✓ <name>.png" when its file was written, "✗ <name>" otherwise. A scene
// that fails does not stop the others.
void run(const std::string& folder, const Hub& hub);

// The 480 by 480 demo artwork as PNG bytes; nothing when it cannot be drawn.
std::optional<std::string> demoArtwork();
// Writes the demo files into "vanto-demo-shelf" in the temporary folder and returns the demo shelf:
// the files, a link (third) and a note, all added at `now`, each with a new id. The folder must be
// the user's own: one that is a link or belongs to someone else is left alone, and the shelf then
// holds only the link and the note.
std::vector<ShelfItem> demoShelf(std::chrono::system_clock::time_point now);
// The demo display: 1512 by 982 with a 185 by 32 notch.
NotchGeometry demoGeometry();
// Fills the services with the demo track, events, battery, shelf, tasks and AI usage.
void writeDemoData(const Hub& hub);

} // namespace Snapshots

} // namespace vanto
