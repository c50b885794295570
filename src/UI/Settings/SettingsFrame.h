#pragma once

#include <QList>
#include <QRect>
#include <optional>

namespace vanto {

class DefaultsStore;

// The settings window's frame as kept between runs, under its autosave name in the settings store:
// the window's outer top-left corner and its size, in the desktop's logical pixels.
namespace SettingsFrame {
constexpr const char* kKey = "VantoSettings";

// The stored frame; none when nothing usable is stored (wrong kinds, sizes not above 0).
std::optional<QRect> load(const DefaultsStore& store);
void save(DefaultsStore& store, const QRect& frame);
// The frame moved onto the screen it overlaps most (the first screen when it overlaps none), and
// fully inside it where it fits. Unchanged when there are no screens.
QRect fit(const QRect& frame, const QList<QRect>& screens);
} // namespace SettingsFrame

} // namespace vanto
