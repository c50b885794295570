#pragma once

#include <QWidget>
#include <string>

#include "Core/Geometry.h"

namespace vanto {

class BesideNotch;
class LevelBar;
struct Moment;
class SymbolView;

// The volume or brightness level beside the notch: the symbol on the left, a level bar on the right,
// each side 74 pt wide.
class HUDBesideNotch : public QWidget {
    Q_OBJECT
public:
    static constexpr double side = 74;

    HUDBesideNotch(const Moment& moment, Size notch, QWidget* parent = nullptr);
    void setMoment(const Moment& moment);

    // The symbol and the level drawn for a volume or brightness moment.
    static std::string symbol(const Moment& m);
    static double levelShown(const Moment& m);
    static std::string accessibleLabel(const Moment& m);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    BesideNotch* m_row;
    SymbolView* m_symbol;
    LevelBar* m_bar;
};

} // namespace vanto
