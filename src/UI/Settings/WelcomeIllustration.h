#pragma once

#include <QWidget>

#include "UI/Controls/Spring.h"

namespace vanto {

// The welcome window's picture: a small notch on a screen-coloured card that grows into a live
// activity with album art, two text lines and a pause symbol.
class WelcomeIllustration : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 170;
    explicit WelcomeIllustration(QWidget* parent = nullptr);

    // Grows the notch: with a spring after a short delay, or at once (still pictures).
    void grow(bool immediately = false);
    bool grown() const { return m_grown; }
    double progress() const { return m_spring.value(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintActivity(QPainter& p, const QRectF& notch, double opacity);

    Spring m_spring{0};
    SpringTicker m_ticker;
    bool m_grown = false;
};

} // namespace vanto
