/*
 * Paints one notch's black surface with its shadow and stacks the current mode's content on it,
 * clipped to the same outline. Changes of the model's mode, shape size and geometry arrive through
 * subscriptions: a mode change updates or swaps the content layer, a size change gives four
 * springs new targets. While the springs move, the ticker clips the layers again and repaints. A
 * replaced layer moves to the leaving list until its fade ends. A new layer stays hidden until its
 * final size has been applied.
 */
#include "UI/Notch/NotchRootView.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <cmath>

#include "UI/Controls/Paint.h"
#include "UI/Controls/PaintCache.h"
#include "UI/Controls/Snapshot.h"
#include "UI/Notch/BannerView.h"
#include "UI/Notch/HUDBesideNotch.h"
#include "UI/Notch/LiveBesideNotch.h"
#include "UI/Notch/NotchContext.h"
#include "UI/Notch/NotchShape.h"
#include "UI/Notch/OpenView.h"

namespace vanto {

namespace {
// The fade of a content when it comes (and, but for the open panel, when it goes).
struct Fade {
    int delayMs;
    int durationMs;
};
Fade insertion(NotchMode::Kind k) {
    switch (k) {
    case NotchMode::Kind::live:
        return {80, 200};
    case NotchMode::Kind::hud:
        return {50, 150};
    case NotchMode::Kind::banner:
        return {100, 200};
    case NotchMode::Kind::open:
        return {80, 220};
    case NotchMode::Kind::closed:
        return {0, 0};
    }
    return {0, 0};
}

// A host that lays its content out at the shape's final size and clips it to the outline as drawn
// now, so an opening panel is revealed by the growing shape instead of reflowing every frame.
class ContentHost : public QWidget {
public:
    explicit ContentHost(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }
    QWidget* content = nullptr;
    void layOut(const QRect& frame) {
        setGeometry(frame);
        if (content) content->setGeometry(0, 0, frame.width(), frame.height());
    }
    // The outline comes in the root view's coordinates and is moved into the host's own by
    // subtracting pos(). The ear size is 0 because the content area excludes the ears.
    void clip(const QRectF& outline, double bottom) {
        const QPainterPath path = NotchShape{0, bottom}.path(outline.translated(-pos()));
        setMask(QRegion(path.toFillPolygon().toPolygon()) & QRegion(rect()));
    }
};

// Box blur of an alpha image, three passes each way: close to a Gaussian of half the radius. The
// shape changes size on every frame of an opening panel, so this runs straight through the pixels:
// rows one by one, then columns all at once down the rows, dividing by a multiplication.
void boxBlur(QImage& img, int radius) {
    if (radius < 1) return;
    const int w = img.width(), h = img.height();
    uchar* const bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    const int span = 2 * radius + 1;
    // A sum is at most 255 * span, so sum * inverse stays below 2^32 and the shift gives the
    // quotient exactly.
    const quint32 inverse = ((quint32(1) << 22) + quint32(span) - 1) / quint32(span);
    // For radius 1 the span is 3 and inverse is 1398102; a full sum of 765 gives 1069548030, which
    // shifted right by 22 bits is 255.
    auto mean = [inverse](quint32 sum) { return uchar((sum * inverse) >> 22); };
    std::vector<int> line(static_cast<std::size_t>(w));
    auto across = [&] {
        for (int j = 0; j < h; ++j) {
            uchar* const row = bits + j * stride;
            // The row is copied out first, because the running sum still has to subtract original
            // pixels that have already been overwritten.
            std::copy(row, row + w, line.begin());
            int sum = 0;
            // The window for pixel 0 starts off the left edge, where the edge pixel is repeated.
            // With radius 2, a row of 10, 20, 30 starts with the sum 10 + 10 + 10 + 20 + 30 = 80.
            for (int i = -radius; i <= radius; ++i)
                sum += line[std::size_t(std::clamp(i, 0, w - 1))];
            for (int i = 0; i < w; ++i) {
                row[i] = mean(quint32(sum));
                sum += line[std::size_t(std::min(i + radius + 1, w - 1))] -
                       line[std::size_t(std::max(i - radius, 0))];
            }
        }
    };
    // Keeps the image as it was before the column pass, for the same reason as the row copy. One
    // running sum per column lets the pass walk memory row by row.
    std::vector<uchar> before(std::size_t(stride) * std::size_t(h));
    std::vector<quint32> sums(static_cast<std::size_t>(w));
    auto down = [&] {
        std::copy(bits, bits + before.size(), before.begin());
        auto row = [&](int i) { return before.data() + std::clamp(i, 0, h - 1) * stride; };
        std::fill(sums.begin(), sums.end(), 0);
        for (int i = -radius; i <= radius; ++i) {
            const uchar* r = row(i);
            for (int c = 0; c < w; ++c)
                sums[std::size_t(c)] += r[c];
        }
        for (int i = 0; i < h; ++i) {
            uchar* const out = bits + i * stride;
            const uchar* add = row(i + radius + 1);
            const uchar* drop = row(i - radius);
            for (int c = 0; c < w; ++c) {
                out[c] = mean(sums[std::size_t(c)]);
                // The difference may wrap below zero in unsigned arithmetic, but the addition
                // wraps back, so the sum stays exact.
                sums[std::size_t(c)] += quint32(add[c]) - quint32(drop[c]);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        across();
        down();
    }
}
} // namespace

NotchRootView::Shadow NotchRootView::shadow(NotchMode::Kind kind) {
    switch (kind) {
    case NotchMode::Kind::closed:
        return {0, 6, 2};
    case NotchMode::Kind::open:
        return {0.5, 16, 6};
    default:
        return {0.3, 6, 2};
    }
}

NotchRootView::NotchRootView(NotchModel& model, NotchContext* ctx, QWidget* parent)
    : QWidget(parent), m_model(model), m_ctx(ctx) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The dark scheme with white as the default foreground.
    QPalette pal = palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, Qt::white);
    setPalette(pal);
    for (Spring* s : {&m_width, &m_height, &m_ear, &m_bottom})
        m_ticker.add(s);
    m_ticker.onFrame = [this] {
        placeLayers();
        update();
    };
    setReduceMotion(false);
    const Size size = model.shapeSize();
    m_width.setTarget(size.width, true);
    m_height.setTarget(size.height, true);
    m_ear.setTarget(model.earRadius(), true);
    m_bottom.setTarget(model.bottomRadius(), true);
    m_kind = model.mode().kind;
    m_notch = model.geometry().notch.size();
    if (m_kind != NotchMode::Kind::closed) {
        m_current.mode = model.mode();
        m_current.host = new ContentHost(this);
        m_current.content = makeContent(model.mode(), m_current.host);
        static_cast<ContentHost*>(m_current.host)->content = m_current.content;
        m_current.host->show();
    }
    m_subscriptions += model.mode.changes([this](const NotchMode& m) { modeChanged(m); });
    // Resizing comes before showing: sizeChanged gives the hidden new content its final frame, and
    // only then does showPending make it visible.
    m_subscriptions += model.shapeSize.changes([this](const Size&) {
        sizeChanged();
        showPending();
    });
    m_subscriptions += model.geometry.changes([this](const NotchGeometry& g) {
        // The side views are laid out around the notch; a different notch rebuilds them.
        if (g.notch.size() != m_notch && m_current.host) {
            // The host takes its content, effect and animation with it, as they are its children.
            // Clearing the layer makes modeChanged build a new one, since updateInPlace refuses a
            // layer without a host.
            delete m_current.host;
            m_current = {};
            m_notch = g.notch.size();
            modeChanged(m_model.mode());
            return;
        }
        m_notch = g.notch.size();
        sizeChanged();
    });
    placeLayers();
}

NotchRootView::~NotchRootView() = default;

// Changes the surface's springs only; the fades of the contents keep their delays and durations.
void NotchRootView::setReduceMotion(bool on) {
    m_reduceMotion = on;
    const Spring::Curve c = on ? Spring::Curve{0.4, 0.82, 0.16} : Spring::Curve{0.4, 0.82, 0};
    for (Spring* s : {&m_width, &m_height, &m_ear, &m_bottom})
        s->setCurve(c);
}

bool NotchRootView::still() const {
    return Snapshot::isSet(this);
}

// showPending comes first, since a content still waiting for its size would be missing from a
// picture taken right away. The springs then jump to the targets they already have.
void NotchRootView::settle() {
    showPending();
    for (Spring* s : {&m_width, &m_height, &m_ear, &m_bottom})
        s->setTarget(s->target(), true);
    // Deleting a host also deletes its running fade, which then sends no finished signal, so
    // m_leaving does not change during this loop.
    for (Layer& l : m_leaving)
        delete l.host;
    m_leaving.clear();
    // A fade stopped before its end does not emit finished, so the cleanup that fadeIn ties to
    // that signal is done by hand here.
    if (m_current.animation) {
        m_current.animation->stop();
        delete m_current.animation;
        m_current.animation = nullptr;
    }
    if (m_current.host) m_current.host->setGraphicsEffect(nullptr);
    m_current.effect = nullptr;
    placeLayers();
    update();
}

// Centred across the view and flush with its top edge. In a view 600 wide, a body of 200 spans 200
// to 400; ears of 6 make the surface span 194 to 406.
QRectF NotchRootView::contentRect() const {
    const double w = m_width.value(), h = m_height.value();
    return {(width() - w) / 2, 0, w, h};
}

QRectF NotchRootView::surfaceRect() const {
    const QRectF c = contentRect();
    const double e = m_ear.value();
    return c.adjusted(-e, 0, e, 0);
}

QWidget* NotchRootView::content() const {
    return m_current.content;
}

// The kind decides the widget's type, and updateInPlace casts on the strength of that, so the two
// switches must agree. The hud and banner modes must carry a moment, as it is dereferenced here.
QWidget* NotchRootView::makeContent(const NotchMode& mode, QWidget* host) {
    const NotchGeometry& g = m_model.geometry();
    const Size notch = g.notch.size();
    switch (mode.kind) {
    case NotchMode::Kind::hud:
        return new HUDBesideNotch(*mode.moment, notch, host);
    case NotchMode::Kind::banner:
        return new BannerView(*mode.moment, notch.height, m_ctx, host);
    case NotchMode::Kind::live:
        return new LiveBesideNotch(mode.live, notch, m_ctx, host);
    case NotchMode::Kind::open:
        return new OpenView(m_model, m_ctx, host);
    case NotchMode::Kind::closed:
        return new QWidget(host);
    }
    return new QWidget(host);
}

// Keeps the widget when the kind stays the same, so a second banner takes over the first one's
// place without a fade. Returns false when there is no host or the kind differs, which tells
// modeChanged to swap layers.
bool NotchRootView::updateInPlace(Layer& layer, const NotchMode& mode) {
    if (!layer.host || layer.mode.kind != mode.kind) return false;
    switch (mode.kind) {
    case NotchMode::Kind::hud:
        static_cast<HUDBesideNotch*>(layer.content)->setMoment(*mode.moment);
        break;
    case NotchMode::Kind::banner:
        static_cast<BannerView*>(layer.content)->setMoment(*mode.moment);
        break;
    case NotchMode::Kind::live:
        static_cast<LiveBesideNotch*>(layer.content)->setLive(mode.live);
        break;
    default:
        break;
    }
    layer.mode = mode;
    return true;
}

void NotchRootView::modeChanged(const NotchMode& mode) {
    m_kind = mode.kind;
    if (updateInPlace(m_current, mode)) {
        sizeChanged();
        return;
    }
    // fadeOut receives a copy of the layer, so m_current can be cleared and refilled while the old
    // host is still fading.
    if (m_current.host) fadeOut(m_current);
    m_current = {};
    if (mode.kind != NotchMode::Kind::closed) {
        auto* host = new ContentHost(this);
        m_current.host = host;
        m_current.mode = mode;
        m_current.content = makeContent(mode, host);
        host->content = m_current.content;
        fadeIn(m_current, mode.kind);
        // The model publishes the new shape size right after the mode; the content is shown once
        // it has its final frame, so it never lays out at the old size.
        m_pendingShow = true;
        // Covers a mode change that leaves the shape size as it was: no size change follows, so
        // the next turn of the event loop shows the content. If the size did change, this call
        // finds nothing pending.
        QMetaObject::invokeMethod(
            this, [this] { showPending(); }, Qt::QueuedConnection);
    }
    sizeChanged();
}

void NotchRootView::showPending() {
    if (!m_pendingShow) return;
    m_pendingShow = false;
    if (m_current.host) m_current.host->show();
}

// The content stays invisible through the pause and then rises to full opacity; a live activity is
// complete after 80 + 200 = 280 ms. In a still view it gets no effect and is opaque from the
// start.
void NotchRootView::fadeIn(Layer& layer, NotchMode::Kind kind) {
    if (still()) return;
    const Fade f = insertion(kind);
    if (f.durationMs == 0) return;
    auto* fx = new QGraphicsOpacityEffect(layer.host);
    fx->setOpacity(0);
    layer.host->setGraphicsEffect(fx);
    layer.effect = fx;
    auto* group = new QSequentialAnimationGroup(layer.host);
    group->addPause(f.delayMs);
    auto* a = new QPropertyAnimation(fx, "opacity");
    a->setDuration(f.durationMs);
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->setEasingCurve(QEasingCurve::OutCubic);
    group->addAnimation(a);
    QWidget* host = layer.host;
    connect(group, &QAbstractAnimation::finished, host, [this, host] {
        // A finished fade leaves no effect behind, so the steady state draws directly.
        if (m_current.host == host) {
            host->setGraphicsEffect(nullptr);
            m_current.effect = nullptr;
            m_current.animation = nullptr;
        }
    });
    // The group deletes itself when it stops, so this pointer is valid only until then; the
    // handler above clears it before fadeOut or settle could use it again.
    layer.animation = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void NotchRootView::fadeOut(Layer layer) {
    // Stopping the arrival first keeps two animations from driving the same opacity.
    if (layer.animation) layer.animation->stop();
    if (still()) {
        delete layer.host;
        return;
    }
    // The open panel leaves at once over 80 ms, while the other contents repeat their arrival's
    // delay; a banner holds for 100 ms before it fades.
    const bool open = layer.mode.kind == NotchMode::Kind::open;
    const Fade f = open ? Fade{0, 80} : insertion(layer.mode.kind);
    // A content caught while still arriving keeps its effect, so it fades from the opacity it had
    // reached, such as 0.4, instead of jumping to 1.
    auto* fx = qobject_cast<QGraphicsOpacityEffect*>(layer.host->graphicsEffect());
    if (!fx) {
        fx = new QGraphicsOpacityEffect(layer.host);
        fx->setOpacity(1);
        layer.host->setGraphicsEffect(fx);
    }
    auto* group = new QSequentialAnimationGroup(layer.host);
    if (f.delayMs) group->addPause(f.delayMs);
    auto* a = new QPropertyAnimation(fx, "opacity");
    a->setDuration(f.durationMs);
    a->setStartValue(fx->opacity());
    a->setEndValue(0.0);
    a->setEasingCurve(open ? QEasingCurve::InCubic : QEasingCurve::OutCubic);
    group->addAnimation(a);
    layer.host->setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget* host = layer.host;
    // The layer leaves the list before its host dies, so placeLayers cannot reach a deleted host.
    // The deletion waits for the event loop because the group sending this signal is a child of
    // the host.
    connect(group, &QAbstractAnimation::finished, this, [this, host] {
        std::erase_if(m_leaving, [host](const Layer& l) { return l.host == host; });
        host->deleteLater();
    });
    layer.animation = group;
    layer.effect = fx;
    m_leaving.push_back(layer);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void NotchRootView::sizeChanged() {
    const Size size = m_model.shapeSize();
    const bool now = still();
    m_width.setTarget(size.width, now);
    m_height.setTarget(size.height, now);
    m_ear.setTarget(m_model.earRadius(), now);
    m_bottom.setTarget(m_model.bottomRadius(), now);
    if (!now) m_ticker.kick();
    placeLayers();
    update();
}

void NotchRootView::placeLayers() {
    const QRectF outline = contentRect();
    const Size target = m_model.shapeSize();
    // The frame uses the target size, not the springs' current values. A target 501 wide in a view
    // 700 wide starts at 99.5, rounded to 100.
    const QRect frame(int(std::round((width() - target.width) / 2)), 0, int(std::round(target.width)),
                      int(std::round(target.height)));
    // Leaving contents keep the frame they had; all follow the outline as it animates.
    for (const Layer& l : m_leaving)
        static_cast<ContentHost*>(l.host)->clip(outline, m_bottom.value());
    if (auto* host = static_cast<ContentHost*>(m_current.host)) {
        // This runs on every animation frame, so the content is laid out again only when its final
        // frame has changed; the clip alone follows the animation.
        if (host->geometry() != frame) host->layOut(frame);
        host->clip(outline, m_bottom.value());
        host->raise();
    }
}

void NotchRootView::resizeEvent(QResizeEvent*) {
    placeLayers();
}

// The last picture is kept, keyed by the size in whole units and the radii to one decimal, so
// widths of 199.6 and 200.4 share one. The returned reference shows that picture until a call with
// another key replaces it.
const QImage& NotchRootView::shadowImage(const QSizeF& size, double ear, double bottom, const Shadow& shadow,
                                         double dpr) {
    const double blur = shadow.blur;
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6/%7")
                            .arg(qRound(size.width()))
                            .arg(qRound(size.height()))
                            .arg(ear, 0, 'f', 1)
                            .arg(bottom, 0, 'f', 1)
                            .arg(blur)
                            .arg(dpr)
                            .arg(shadow.opacity);
    if (key == m_shadowKey) return m_shadow;
    // Made at the device's pixel ratio, so it is drawn one to one and stays smooth.
    const int margin = int(std::ceil(blur * 1.5));
    QImage img(int(std::ceil((size.width() + 2 * margin) * dpr)),
               int(std::ceil((size.height() + 2 * margin) * dpr)), QImage::Format_Alpha8);
    img.fill(0);
    {
        // This scope ends the painter before boxBlur writes to the pixels directly.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        // The opacity is baked in, so drawing it is a plain blend.
        p.fillPath(NotchShape{ear, bottom}.path(QRectF(margin, margin, size.width(), size.height())),
                   QColor(0, 0, 0, int(std::round(255 * shadow.opacity))));
    }
    // Three passes carry a pixel at most three radii. Blur 16 at ratio 2 gives radius 16 and a
    // reach of 48 device pixels, which is just the margin of 24 units, so the shadow fits inside
    // the picture.
    boxBlur(img, std::max(1, int(std::round(blur * dpr / 2))));
    m_shadow = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_shadow.setDevicePixelRatio(dpr);
    m_shadowKey = key;
    return m_shadow;
}

// Keyed on unrounded values, so the picture is redrawn while the springs move and reused for
// repaints at rest.
const QImage& NotchRootView::surfaceImage(const QSizeF& size, const NotchShape& shape, const Shadow& shadow,
                                          double scale, QPointF phase) {
    const SurfaceKey key{size, shape.topRadius, shape.bottomRadius, scale, phase, shadow};
    if (!m_surface.isNull() && key == m_surfaceKey) return m_surface;
    // Must equal the margin in paintEvent, which uses it to find where this picture starts.
    const int margin = shadow.opacity > 0 ? int(std::ceil(shadow.blur * 1.5)) : 0;
    const double below = shadow.opacity > 0 ? shadow.offsetY : 0;
    m_surface = QImage(int(std::ceil(phase.x() + (size.width() + 2 * margin) * scale)),
                       int(std::ceil(phase.y() + (size.height() + 2 * margin + below) * scale)),
                       QImage::Format_ARGB32_Premultiplied);
    m_surface.fill(Qt::transparent);
    QPainter p(&m_surface);
    p.setRenderHint(QPainter::Antialiasing);
    // The same pixels as drawing the shadow and then the shape straight onto the panel.
    if (shadow.opacity > 0) {
        const QImage& blurred = shadowImage(size, shape.topRadius, shape.bottomRadius, shadow, scale);
        // Drawn before the painter is scaled, because the blurred picture is already in device
        // pixels; the rounding puts it on whole pixels, so it is copied without resampling.
        p.drawImage(
            QRectF(QPointF(qRound(phase.x()), qRound(phase.y() + shadow.offsetY * scale)), blurred.size()),
            blurred, QRectF(blurred.rect()));
    }
    p.translate(phase);
    p.scale(scale, scale);
    p.fillPath(shape.path(QRectF(QPointF(margin, margin), size)), Qt::black);
    p.end();
    m_surfaceKey = key;
    return m_surface;
}

void NotchRootView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF surface = surfaceRect();
    if (surface.width() <= 0 || surface.height() <= 0) return;
    const NotchShape shape{m_ear.value(), m_bottom.value()};
    const Shadow s = shadow(m_kind);
    const int margin = s.opacity > 0 ? int(std::ceil(s.blur * 1.5)) : 0;
    const PaintCache::Place at = PaintCache::place(p, surface.adjusted(-margin, -margin, margin, margin));
    if (!at) {
        if (s.opacity > 0)
            p.drawImage(
                QPointF(surface.left() - margin, surface.top() - margin + s.offsetY),
                shadowImage(surface.size(), shape.topRadius, shape.bottomRadius, s, Paint::pixelRatio(p)));
        p.fillPath(shape.path(surface), Qt::black);
        return;
    }
    // Shadow and shape are drawn once into a picture on whole device pixels; a frame copies the
    // picture's rim and fills the middle, where it is solid black, as plain rectangles. Filled
    // shapes and clipped pictures this large cost far more per frame.
    const QTransform t = p.deviceTransform();
    const QPoint origin = at.origin.toPoint();
    const QImage& img = surfaceImage(surface.size(), shape, s, at.scale, at.phase);
    const QRectF body = contentRect();
    const double b = shape.effective(surface.width(), surface.height()).bottom;
    // Two overlapping rectangles cover the solid middle: a wide one that ends above the rounded
    // corners and one narrowed by the radius that ends just above the bottom. For a body from 200
    // to 400, 100 high, with radius 12, they span 202 to 398 down to 88 and 213 to 387 down to 99.
    // The insets leave the smoothed edge pixels to the picture.
    QRegion inside(
        t.mapRect(QRectF(body.adjusted(1, 0, -1, -b).toAlignedRect().adjusted(1, 0, -1, 0))).toAlignedRect());
    inside +=
        t.mapRect(QRectF(body.adjusted(b, 0, -b, -1).toAlignedRect().adjusted(1, 0, -1, 0))).toAlignedRect();
    const QRect picture(origin, img.size());
    inside &= picture;
    // The regions are in device pixels but the painter still works in view units, so each
    // rectangle is mapped back before it is drawn.
    const QTransform back = t.inverted();
    for (const QRect& r : QRegion(picture) - inside)
        p.drawImage(back.mapRect(QRectF(r)), img, QRectF(r.translated(-origin)));
    for (const QRect& r : inside)
        p.fillRect(back.mapRect(QRectF(r)), Qt::black);
}

} // namespace vanto
