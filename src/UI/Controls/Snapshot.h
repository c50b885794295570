#pragma once

class QWidget;

namespace vanto {

// The flag that tells views they are being rendered to a still image: no springs, fades or delays,
// no scrolling, menus or drop targets. It is set on the root of a rendered tree and holds for every
// widget below it; it is false everywhere else.
namespace Snapshot {
bool isSet(const QWidget* w);
void set(QWidget* root, bool on);
} // namespace Snapshot

} // namespace vanto
