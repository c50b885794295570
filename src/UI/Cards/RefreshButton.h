#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

#include "Core/Published.h"

namespace vanto {

class AIUsageService;

// Asks for the limits now. While a fetch runs it spins, says "Refreshing…" and takes no clicks.
class RefreshButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit RefreshButton(AIUsageService& ai, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool fetching() const { return m_fetching; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void fetchingChanged(bool on);
    QString label() const;

    AIUsageService& m_ai;
    bool m_fetching = false;
    double m_turn = 0;
    QVariantAnimation m_spin;
    Subscription m_subscription;
};

} // namespace vanto
