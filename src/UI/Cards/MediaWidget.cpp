/*
 * Shows the current track with artwork, scrubber and transport buttons, or a hint when nothing
 * plays, and lays a blurred glow in the artwork's tint behind the cover. Both looks are built once
 * and sit in a stacked layout; changes published by the media controller then update the widgets
 * in place or switch the page. Button clicks go straight to the controller, and the display
 * follows when its published values change. Pictures are scaled when they change, and the glow is
 * cached by tint and pixel ratio, which keeps repaints cheap.
 */
#include "UI/Cards/MediaWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "Model/Services/MediaController.h"
#include "Model/Services/VolumeMonitor.h"
#include "UI/Cards/Scrubber.h"
#include "UI/Controls/Artwork.h"
#include "UI/Controls/Card.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/IconButton.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/OutputButton.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/SymbolView.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

namespace {

constexpr double kGlowRadius = 14, kGlowOpacity = 0.35;

// A row of centred children with one more child laid over its trailing edge.
class OverlayRow : public QWidget {
public:
    // Reparenting gives this row ownership of the trailing widget. It stays out of the layout, so
    // resizeEvent() has to place it by hand.
    OverlayRow(QWidget* trailing, QWidget* parent = nullptr) : QWidget(parent), m_trailing(trailing) {
        trailing->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const QSize s = m_trailing->sizeHint();
        m_trailing->setGeometry(width() - s.width(), (height() - s.height()) / 2, s.width(), s.height());
        m_trailing->raise();
        // On a narrow card the centred children move left rather than run under the trailing one.
        if (!layout()) return;
        // The margins are cleared before measuring; otherwise the right margin set by an earlier
        // resize would count as part of the row's width.
        layout()->setContentsMargins(0, 0, 0, 0);
        const int row = layout()->sizeHint().width();
        const int room = s.width() + 2;
        // With a trailing width of 30 the room needed is 32. A row of 120 in a width of 200 leaves
        // 40 on each side and stays centred; in a width of 160 it leaves 20, so 32 is reserved on
        // the right and the row moves left.
        layout()->setContentsMargins(0, 0, (width() - row) / 2 < room ? room : 0, 0);
    }

private:
    QWidget* m_trailing;
};

// Three passes of a box blur over an alpha mask approach a Gaussian of the given deviation.
void blur(std::vector<float>& a, int w, int h, double sigma) {
    // A box of width 2r+1 has variance ((2r+1)² - 1) / 12. Three passes add up to a quarter of
    // (2r+1)² - 1, and setting that equal to sigma² and solving for r gives this formula. For
    // sigma 14 the root is about 28.02, which gives 13.51 and a radius of 14. The floor of 1 keeps
    // some blur for tiny deviations.
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    std::vector<float> tmp(a.size());
    // Blurs along rows or columns, reading one buffer and writing the other. The two must differ:
    // the running sum later subtracts source values at positions whose output is already written.
    auto pass = [&](std::vector<float>& from, std::vector<float>& to, bool rows) {
        const int n = rows ? w : h, lines = rows ? h : w;
        for (int line = 0; line < lines; ++line) {
            auto at = [&](int i) -> float& { return rows ? from[line * w + i] : from[i * w + line]; };
            auto out = [&](int i) -> float& { return rows ? to[line * w + i] : to[i * w + line]; };
            float sum = 0;
            // The window for position 0. Samples outside the line count as 0 while the divisor
            // stays 2r+1, so the mask fades towards the edges.
            for (int i = -r; i <= r; ++i)
                sum += (i >= 0 && i < n) ? at(i) : 0;
            for (int i = 0; i < n; ++i) {
                out(i) = sum / float(2 * r + 1);
                // Slides the window by one, so the cost per pixel doesn't grow with the radius.
                // With r = 1, leaving position 0 adds sample 2 and drops sample -1, which lies
                // outside and was never added.
                const int add = i + r + 1, drop = i - r;
                if (add < n) sum += at(add);
                if (drop >= 0) sum -= at(drop);
            }
        }
    };
    // Each round goes by rows into tmp and by columns back, so the result always ends up in the
    // caller's buffer.
    for (int k = 0; k < 3; ++k) {
        pass(a, tmp, true);
        pass(tmp, a, false);
    }
}

// The player's icon with a soft dark shadow, over the corner of the art.
class Badge : public QWidget {
public:
    explicit Badge(QWidget* parent) : QWidget(parent) {
        // Lets clicks on the badge through to the button beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    QImage icon;
    QImage shade; // the icon's shape in black, made on first use

protected:
    void paintEvent(QPaintEvent*) override {
        if (icon.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The margin of 2 holds the shadow, which is drawn 1 larger than the icon on every side
        // and shifted by up to 1 more.
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        // A shadow of radius 2: the icon's shape in black, spread a little around it.
        if (shade.isNull()) {
            shade = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter s(&shade);
            // SourceIn keeps the icon's alpha and replaces its colour, turning the picture into a
            // black silhouette.
            s.setCompositionMode(QPainter::CompositionMode_SourceIn);
            s.fillRect(shade.rect(), Qt::black);
        }
        // Five faint copies, one in place and four shifted, imitate a soft edge: where all
        // overlap, opaque parts darken to 1 - 0.9⁵, about 0.41, and towards the rim fewer copies
        // add up.
        p.setOpacity(0.5 / 5);
        for (QPointF d : {QPointF(0, 0), QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
            p.drawImage(box.adjusted(-1, -1, 1, 1).translated(d), shade);
        p.setOpacity(1);
        p.drawImage(box, icon);
    }
};

QWidget* emptyColumn() {
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(
        new SymbolView("music.note", 20, Paint::qcolor(Palette::dim()), Qt::AlignLeft | Qt::AlignVCenter));
    v->addStretch(1);
    v->addWidget(
        new LineText(QStringLiteral("Nothing playing"), Fonts::text(13, QFont::DemiBold), Qt::white));
    auto* hint = new QLabel(
        QStringLiteral("Play something in Music, Spotify, Podcasts or your browser and it shows up here."));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setFont(Fonts::text(11.5));
    hint->setStyleSheet(QStringLiteral("color: rgba(255,255,255,148);"));
    v->addWidget(hint);
    return column;
}

} // namespace

ArtworkButton::ArtworkButton(QWidget* parent) : QAbstractButton(parent) {
    setToolTip(QStringLiteral("Open the player"));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    setFixedSize(int(kSize + kBadgeOffset), int(kTop + kSize + kBadgeOffset));
    m_art = new Artwork(QImage(), QImage(), kSize, 14, this);
    // The art is a child covering the button, so without this it would be the one to receive the
    // mouse.
    m_art->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_art->move(0, int(kTop));
    auto* badge = new Badge(this);
    // The badge widget is 4 larger than its icon and starts 2 earlier, which makes up for the
    // shadow margin inside Badge: the icon itself ends kBadgeOffset past the art's right and
    // bottom edges.
    badge->setGeometry(int(kSize - kBadge + kBadgeOffset - 2), int(kTop + kSize - kBadge + kBadgeOffset - 2),
                       int(kBadge + 4), int(kBadge + 4));
    m_badge = badge;
}

void ArtworkButton::setImages(const QImage& artwork, const QImage& icon, const QImage& badgeIcon) {
    m_artwork = artwork;
    m_icon = icon;
    m_art->setImages(artwork, icon);
    // The cast holds because the constructor stores a Badge here. A null icon makes it paint
    // nothing.
    auto* badge = static_cast<Badge*>(m_badge);
    badge->icon = showsBadge() ? (badgeIcon.isNull() ? icon : badgeIcon) : QImage();
    // Dropping the silhouette makes the next paint build it anew; otherwise the old icon's shape
    // would show behind the new one.
    badge->shade = QImage();
    badge->update();
}

// QAbstractButton leaves this pure virtual, so it has to exist even with nothing to draw.
void ArtworkButton::paintEvent(QPaintEvent*) {
    // The art and the badge draw themselves.
}

MediaWidget::MediaWidget(MediaController& media, VolumeMonitor& volume, ImageOf image, NotchContext* context,
                         QWidget* parent)
    : QWidget(parent), m_media(media), m_image(std::move(image)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_looks = new QStackedLayout(this);
    // Both pages must exist before the subscriptions and the first updates below, because the
    // handlers use their labels and buttons without null checks.
    m_empty = buildEmpty();
    m_track = buildTrack(volume, context);
    m_looks->addWidget(m_empty);
    m_looks->addWidget(m_track);
    m_subscriptions += media.track.changes([this](const auto&) { trackChanged(); });
    m_subscriptions += media.isPlaying.changes([this](const auto&) { playingChanged(); });
    m_subscriptions += media.artwork.changes([this](const auto&) { imagesChanged(); });
    m_subscriptions += media.appIcon.changes([this](const auto&) { imagesChanged(); });
    // A repaint is enough here: glow() compares the tint with the one it was made for and rebuilds
    // when they differ.
    m_subscriptions += media.tint.changes([this](const auto&) { update(); });
    m_subscriptions += media.canSkip.changes([this](const auto&) { skipChanged(); });
    // Running the handlers once by hand fills the widgets from the controller's present state
    // instead of waiting for a change.
    trackChanged();
    playingChanged();
    imagesChanged();
    skipChanged();
}

QWidget* MediaWidget::buildEmpty() {
    return new Card(emptyColumn(), nullptr, true);
}

QWidget* MediaWidget::buildTrack(VolumeMonitor& volume, NotchContext* context) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 6, 0, 6);
    // The badge hangs past the art into the gap, so the gap is measured from the art's edge.
    row->setSpacing(int(12 - ArtworkButton::kBadgeOffset));
    m_artwork = new ArtworkButton;
    // The click handlers capture this pointer and not the widget; the controller has to outlive
    // the page.
    MediaController* media = &m_media;
    connect(m_artwork, &QAbstractButton::clicked, this, [media] { media->openPlayer(); });
    row->addWidget(m_artwork, 0, Qt::AlignTop);

    auto* info = new QVBoxLayout;
    info->setSpacing(0);
    m_title = new LineText(QString(), Fonts::text(13.5, QFont::DemiBold), Qt::white);
    info->addWidget(m_title);
    info->addSpacing(1);
    m_subtitle = new LineText(QString(), Fonts::text(12), Paint::qcolor(Palette::dim()));
    info->addWidget(m_subtitle);
    info->addSpacing(6);
    info->addStretch(1);
    // Without a context the scrubber runs on the system clock; with one, it follows the context's
    // time.
    auto clock = [context] { return context ? context->now() : std::chrono::system_clock::now(); };
    m_scrubber = new Scrubber(m_media, clock);
    info->addWidget(m_scrubber);
    info->addSpacing(2);

    m_output = new OutputButton(volume, false);
    auto* transport = new OverlayRow(m_output);
    auto* buttons = new QHBoxLayout(transport);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_previous =
        new IconButton("backward.fill", 14, QStringLiteral("Previous"), [media] { media->previous(); });
    m_play = new IconButton("play.fill", 20, QStringLiteral("Play"), [media] { media->playPause(); });
    m_next = new IconButton("forward.fill", 14, QStringLiteral("Next"), [media] { media->next(); });
    // Just the disabled colour is changed. skipChanged() puts the two skip buttons into that
    // state.
    QPalette pal = transport->palette();
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Paint::white(0.4));
    for (IconButton* b : {m_previous, m_play, m_next})
        b->setPalette(pal);
    // Equal stretches on both sides centre the buttons within the margins that OverlayRow sets.
    buttons->addStretch(1);
    buttons->addWidget(m_previous, 0, Qt::AlignVCenter);
    buttons->addWidget(m_play, 0, Qt::AlignVCenter);
    buttons->addWidget(m_next, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    m_transport = transport;
    info->addWidget(transport);
    row->addLayout(info, 1);
    return page;
}

void MediaWidget::trackChanged() {
    const auto& t = m_media.track.get();
    // With no track the labels keep their old text, which is harmless on a hidden page and is
    // replaced before a new track is painted.
    m_looks->setCurrentWidget(t ? m_track : m_empty);
    if (!t) return;
    m_title->setText(QString::fromStdString(t->title));
    // The album stands in when the artist is empty.
    m_subtitle->setText(QString::fromStdString(t->artist.empty() ? t->album : t->artist));
}

void MediaWidget::playingChanged() {
    if (m_media.isPlaying())
        m_play->setSymbol("pause.fill", QStringLiteral("Pause"));
    else
        m_play->setSymbol("play.fill", QStringLiteral("Play"));
    // Only the glow depends on playback here, so just its area is repainted, rounded outwards to
    // whole pixels so that no edge is left behind.
    update(glowRect().toAlignedRect());
}

void MediaWidget::imagesChanged() {
    // Scaled once here to the pixels they are drawn at (scale 2 and up), so a repaint copies them
    // instead of scaling them again.
    const qreal dpr = std::max<qreal>(2, devicePixelRatioF());
    auto fit = [dpr](const QImage& img, double points, Qt::AspectRatioMode mode) {
        if (img.isNull()) return img;
        const int px = int(std::ceil(points * dpr));
        // For a 300 by 200 picture and a target of 100, the expanding mode used for the art gives
        // 150 by 100 and covers the square; the mode used for the icons gives about 100 by 67 and
        // fits inside.
        QImage out = img.scaled(px, px, mode, Qt::SmoothTransformation);
        // scaled() carries over the source's pixel ratio; resetting it makes the image's size
        // count in plain pixels.
        out.setDevicePixelRatio(1);
        return out;
    };
    const QImage art = m_image ? m_image(m_media.artwork()) : QImage();
    const QImage icon = m_image ? m_image(m_media.appIcon()) : QImage();
    m_artwork->setImages(fit(art, ArtworkButton::kSize, Qt::KeepAspectRatioByExpanding),
                         fit(icon, ArtworkButton::kSize * 0.84, Qt::KeepAspectRatio),
                         fit(icon, ArtworkButton::kBadge, Qt::KeepAspectRatio));
}

void MediaWidget::skipChanged() {
    m_previous->setEnabled(m_media.canSkip());
    m_next->setEnabled(m_media.canSkip());
}

bool MediaWidget::showsTrack() const {
    return m_looks->currentWidget() == m_track;
}

double MediaWidget::glowOpacity() const {
    return m_media.isPlaying() ? kGlowOpacity : 0;
}

QRectF MediaWidget::glowRect() const {
    const QRectF art = ArtworkButton::artRect().translated(m_artwork->mapTo(this, QPoint(0, 0)));
    // Leaves 42 points around the art for the blur to run out in. At scale 2 the three passes
    // reach 3 × 14 = 42 pixels, or 21 points, so the glow ends well before the image's border and
    // shows no hard edge.
    const double m = 3 * kGlowRadius;
    return art.adjusted(-m, -m, m, m);
}

const QImage& MediaWidget::glow(qreal dpr) {
    const QColor tint = Paint::qcolor(m_media.tint());
    // The cached image is reused while both tint and pixel ratio match. The returned reference
    // points to m_glow and holds the old picture only until the next rebuild or resize.
    if (!m_glow.isNull() && m_glowTint == tint.rgba() && m_glow.devicePixelRatio() == dpr) return m_glow;
    const QRectF box = glowRect();
    const int w = int(std::ceil(box.width() * dpr)), h = int(std::ceil(box.height() * dpr));
    QImage mask(w, h, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The scope ends the painter before the mask's pixels are read.
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        // The same margin as in glowRect(), so the shape lands exactly under the art when the
        // image is drawn at that rectangle's corner.
        const double m = 3 * kGlowRadius;
        p.fillPath(Paint::rounded(QRectF(m, m, ArtworkButton::kSize, ArtworkButton::kSize), 14), Qt::white);
    }
    std::vector<float> alpha(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y) * w + x] = float(qAlpha(mask.pixel(x, y))) / 255.f;
    // The deviation is half the glow radius, converted to device pixels: 14 at scale 2.
    blur(alpha, w, h, kGlowRadius / 2 * dpr);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The strength is baked into the alpha: a fully covered pixel with an opaque tint gets
            // 0.35 × 255, rounded to 89. The colour is then premultiplied, as the image format
            // requires.
            const float a = alpha[std::size_t(y) * w + x] * float(tint.alphaF() * kGlowOpacity);
            out.setPixel(
                x, y, qPremultiply(qRgba(tint.red(), tint.green(), tint.blue(), int(std::lround(a * 255)))));
        }
    out.setDevicePixelRatio(dpr);
    m_glow = out;
    m_glowTint = tint.rgba();
    return m_glow;
}

void MediaWidget::paintEvent(QPaintEvent*) {
    // Leaving early while paused or without a track also avoids building a glow that would not be
    // seen.
    if (!showsTrack() || glowOpacity() <= 0) return;
    QPainter p(this);
    // Made at the pixels drawn to, with its strength in its pixels, it is copied one to one: a
    // stretched picture or a painter's opacity would send every frame down Qt's slow path.
    p.drawImage(glowRect().topLeft(), glow(Paint::pixelRatio(p)));
}

void MediaWidget::resizeEvent(QResizeEvent* e) {
    m_glow = QImage(); // the art may have moved
    QWidget::resizeEvent(e);
}

} // namespace vanto
