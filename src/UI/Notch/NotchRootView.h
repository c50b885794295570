#pragma once

#include <QImage>
#include <QWidget>
#include <optional>
#include <vector>

#include "Core/Published.h"
#include "Model/Notch/NotchModel.h"
#include "UI/Controls/Spring.h"

class QGraphicsOpacityEffect;
class QAbstractAnimation;

namespace vanto {

class NotchContext;
struct NotchShape;

// The whole content of one notch panel: the black notch-shaped surface at the model's shape size
// and radii with its shadow, and, clipped to the same outline, what the mode shows (nothing, the
// level display, a banner, a live activity or the open panel). Sizes and radii follow a spring;
// contents fade in and out. Under the snapshot flag everything takes its still state at once.
class NotchRootView : public QWidget {
    Q_OBJECT
public:
    NotchRootView(NotchModel& model, NotchContext* ctx, QWidget* parent = nullptr);
    ~NotchRootView() override;

    // With reduce motion, sizes ease out over 0.16 s instead of springing.
    void setReduceMotion(bool on);
    // Ends every running animation at its final state (for still renders).
    void settle();

    // The surface as drawn now, ears included, in this view's coordinates.
    QRectF surfaceRect() const;
    // The content area (the shape less its ears) as drawn now.
    QRectF contentRect() const;
    // The content of the current mode (none while closed).
    QWidget* content() const;

    struct Shadow {
        double opacity;
        double blur;
        double offsetY;
        friend bool operator==(const Shadow&, const Shadow&) = default;
    };
    static Shadow shadow(NotchMode::Kind kind);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Layer {
        QWidget* host = nullptr;
        QWidget* content = nullptr;
        NotchMode mode;
        QGraphicsOpacityEffect* effect = nullptr;
        QAbstractAnimation* animation = nullptr;
    };

    void modeChanged(const NotchMode& mode);
    void sizeChanged();
    void placeLayers();
    void showPending();
    QWidget* makeContent(const NotchMode& mode, QWidget* host);
    bool updateInPlace(Layer& layer, const NotchMode& mode);
    void fadeIn(Layer& layer, NotchMode::Kind kind);
    void fadeOut(Layer layer);
    bool still() const;
    const QImage& shadowImage(const QSizeF& size, double ear, double bottom, const Shadow& shadow,
                              double dpr);
    // The shadow with the shape over it, in device pixels, the shape starting `phase` into its first
    // pixel past the shadow's margin.
    const QImage& surfaceImage(const QSizeF& size, const NotchShape& shape, const Shadow& shadow,
                               double scale, QPointF phase);

    NotchModel& m_model;
    NotchContext* m_ctx;
    Spring m_width, m_height, m_ear, m_bottom;
    SpringTicker m_ticker;
    bool m_reduceMotion = false;
    Layer m_current;
    std::vector<Layer> m_leaving;
    NotchMode::Kind m_kind = NotchMode::Kind::closed;
    bool m_pendingShow = false;
    Size m_notch;
    QImage m_shadow;
    QString m_shadowKey;
    struct SurfaceKey {
        QSizeF size;
        double ear = 0, bottom = 0, scale = 0;
        QPointF phase;
        Shadow shadow{};
        friend bool operator==(const SurfaceKey&, const SurfaceKey&) = default;
    };
    QImage m_surface;
    SurfaceKey m_surfaceKey;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
