#pragma once

#include <QAbstractButton>
#include <QImage>
#include <functional>

#include "Core/Published.h"
#include "Ports/Image.h"

class QStackedLayout;

namespace vanto {

class Artwork;
class IconButton;
class LineText;
class MediaController;
class NotchContext;
class OutputButton;
class Scrubber;
class VolumeMonitor;

// The album art that brings the player to the front, with the player's icon as a badge in its
// corner when both are known.
class ArtworkButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kSize = 96, kTop = 2, kBadge = 24, kBadgeOffset = 5;

    explicit ArtworkButton(QWidget* parent = nullptr);
    // The icon stands in for missing art; `badgeIcon` is the same icon at the badge's size.
    void setImages(const QImage& artwork, const QImage& icon, const QImage& badgeIcon = {});
    bool showsBadge() const { return !m_artwork.isNull() && !m_icon.isNull(); }
    // Where the art lies in the button.
    static QRectF artRect() { return {0, kTop, kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Artwork* m_art;
    QWidget* m_badge;
    QImage m_artwork;
    QImage m_icon;
};

// The Now Playing card: the track with its art, position bar and transport buttons, or a plain note
// when nothing plays.
class MediaWidget : public QWidget {
    Q_OBJECT
public:
    using ImageOf = std::function<QImage(const ImagePtr&)>;

    MediaWidget(MediaController& media, VolumeMonitor& volume, ImageOf image, NotchContext* context,
                QWidget* parent = nullptr);

    bool showsTrack() const;
    LineText* title() const { return m_title; }
    LineText* subtitle() const { return m_subtitle; }
    ArtworkButton* artwork() const { return m_artwork; }
    Scrubber* scrubber() const { return m_scrubber; }
    IconButton* previousButton() const { return m_previous; }
    IconButton* playButton() const { return m_play; }
    IconButton* nextButton() const { return m_next; }
    OutputButton* outputButton() const { return m_output; }
    // The glow's strength behind the art: the tint's share, 0 while paused.
    double glowOpacity() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* buildEmpty();
    QWidget* buildTrack(VolumeMonitor& volume, NotchContext* context);
    void trackChanged();
    void playingChanged();
    void imagesChanged();
    void skipChanged();
    QRectF glowRect() const;
    const QImage& glow(qreal dpr);

    MediaController& m_media;
    ImageOf m_image;
    QStackedLayout* m_looks = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_track = nullptr;
    ArtworkButton* m_artwork = nullptr;
    LineText* m_title = nullptr;
    LineText* m_subtitle = nullptr;
    Scrubber* m_scrubber = nullptr;
    QWidget* m_transport = nullptr;
    IconButton* m_previous = nullptr;
    IconButton* m_play = nullptr;
    IconButton* m_next = nullptr;
    OutputButton* m_output = nullptr;
    QImage m_glow;
    QRgb m_glowTint = 0;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
