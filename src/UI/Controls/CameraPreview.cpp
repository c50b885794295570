/*
 * Keeps the latest camera picture and paints it cropped to fill the widget. The constructor takes
 * the last picture and then registers for new ones, using the widget's own address as the token
 * that the destructor clears. The camera is held by a plain pointer and must outlive the preview;
 * with a null camera the view stays black.
 */
#include "UI/Controls/CameraPreview.h"

#include <QPainter>
#include <QPointer>

#include "UI/Controls/Paint.h"

namespace vanto {

CameraPreview::CameraPreview(CameraFrames* camera, bool mirrored, QWidget* parent)
    : QWidget(parent), m_camera(camera), m_mirrored(mirrored) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!m_camera) return;
    m_frame = m_camera->lastFrame();
    QPointer<CameraPreview> self(this);
    m_camera->setFrameObserver(this, [self](const QImage& img) {
        // The callback may still be held after the widget is gone; the QPointer is null by then.
        if (!self) return;
        self->m_frame = img;
        self->update();
    });
}

CameraPreview::~CameraPreview() {
    if (m_camera) m_camera->clearFrameObserver(this);
}

void CameraPreview::setMirrored(bool mirrored) {
    if (m_mirrored == mirrored) return;
    m_mirrored = mirrored;
    update();
}

void CameraPreview::setCornerRadius(double radius) {
    m_radius = radius;
    // Rounded corners show what lies beneath them.
    setAttribute(Qt::WA_OpaquePaintEvent, radius <= 0);
    setAttribute(Qt::WA_TranslucentBackground, radius > 0);
    update();
}

void CameraPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_radius > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(Paint::rounded(rect(), m_radius));
    }
    // Covers the whole widget even without a picture, as WA_OpaquePaintEvent requires when the
    // corners are square.
    p.fillRect(rect(), Qt::black);
    if (m_frame.isNull()) return;
    // Fill the view and crop, keeping the picture's proportions.
    QSizeF target = QSizeF(m_frame.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    QRectF dst(QPointF((width() - target.width()) / 2, (height() - target.height()) / 2), target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_mirrored) {
        // Together these map x to width - x: at width 100, a point at 10 lands at 90.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    p.drawImage(dst, m_frame);
}

} // namespace vanto
