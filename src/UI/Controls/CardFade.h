#pragma once

#include <QWidget>

namespace vanto {

// Fades the last part of a list on a card into the card: laid over its parent and following its
// size, it draws the card's fill as it shows on the black surface, from clear to solid over the
// parent's last `share` of height. Drawing over the list gives the same pixels as fading the list
// itself, without rendering the list into a picture of its own on every frame.
class CardFade : public QWidget {
    Q_OBJECT
public:
    CardFade(QWidget* over, double share);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    double m_share;
};

} // namespace vanto
