#pragma once

#include <QFont>

namespace vanto {

// The embedded text and symbol fonts. Call install() once after the application object exists.
namespace Fonts {
void install();
// Inter at a pixel size and weight, falling back to DejaVu Sans for characters Inter lacks.
QFont text(qreal pixelSize, QFont::Weight weight = QFont::Normal);
// The symbol font, for glyphs looked up by name.
QFont symbols(qreal pixelSize);
} // namespace Fonts

} // namespace vanto
