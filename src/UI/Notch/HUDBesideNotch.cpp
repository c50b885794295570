/*
 * Draws a volume or brightness level as a symbol and a bar in the two sides of a BesideNotch.
 * Static functions derive symbol, level and spoken label from the moment; the constructor builds
 * the widgets from them and setMoment() updates those same widgets in place.
 */
#include "UI/Notch/HUDBesideNotch.h"

#include "Core/Format.h"
#include "Model/Shell/Moment.h"
#include "UI/Controls/Framed.h"
#include "UI/Controls/LevelBar.h"
#include "UI/Controls/SymbolView.h"
#include "UI/Notch/BesideNotch.h"

namespace vanto {

std::string HUDBesideNotch::symbol(const Moment& m) {
    if (const auto* v = m.as<Moment::Volume>()) {
        // Muted or exactly 0 shows the slash. Above that 0.33 gives one wave, 0.34 two and 0.67
        // three.
        if (v->muted || v->level == 0) return "speaker.slash.fill";
        if (v->level < 0.34) return "speaker.wave.1.fill";
        if (v->level < 0.67) return "speaker.wave.2.fill";
        return "speaker.wave.3.fill";
    }
    if (const auto* b = m.as<Moment::Brightness>()) return b->level < 0.5 ? "sun.min.fill" : "sun.max.fill";
    return "speaker.wave.2.fill";
}

double HUDBesideNotch::levelShown(const Moment& m) {
    // A muted volume draws an empty bar and is read out as zero, whatever its level.
    if (const auto* v = m.as<Moment::Volume>()) return v->muted ? 0 : v->level;
    if (const auto* b = m.as<Moment::Brightness>()) return b->level;
    return 0;
}

std::string HUDBesideNotch::accessibleLabel(const Moment& m) {
    // Brightness is told by the symbol's name, so its names must start with "sun" and no volume
    // symbol's may.
    const bool sun = symbol(m).rfind("sun", 0) == 0;
    return (sun ? "Brightness " : "Volume ") + Format::percent(levelShown(m));
}

HUDBesideNotch::HUDBesideNotch(const Moment& moment, Size notch, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    const int h = int(notch.height);
    const QSize frame(int(side), h);
    m_symbol = new SymbolView(symbol(moment), 13, std::nullopt, Qt::AlignLeft | Qt::AlignVCenter);
    // The 14 pt margin at the outer edge leaves 74 - 14 = 60 for the symbol.
    auto* left = new Framed(m_symbol, QSize(int(side) - 14, h), QMargins(14, 0, 0, 0), frame);
    m_bar = new LevelBar(levelShown(moment));
    auto* right = new Framed(m_bar, QSize(48, 5), QMargins(0, 0, 14, 0), frame);
    m_row = new BesideNotch(left, right, notch, side, this);
    setAccessibleName(QString::fromStdString(accessibleLabel(moment)));
}

void HUDBesideNotch::setMoment(const Moment& moment) {
    m_symbol->setSymbol(symbol(moment));
    m_bar->setLevel(levelShown(moment));
    setAccessibleName(QString::fromStdString(accessibleLabel(moment)));
}

void HUDBesideNotch::resizeEvent(QResizeEvent*) {
    m_row->setGeometry(0, 0, width(), m_row->minimumHeight());
}

} // namespace vanto
