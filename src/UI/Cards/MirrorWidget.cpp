/*
 * Shows one of three looks, picked by refresh() from the camera access and isOn: the live preview,
 * the start button or a message. The click handlers and events here change only the model, and its
 * change subscriptions lead back to refresh(), which alone builds or drops the preview. The
 * preview's existence doubles as the state: while m_preview is set, the ancestors are watched for
 * moves, and hiding, scrolling out of sight or destruction ends in turnOff().
 */
#include "UI/Cards/MirrorWidget.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "Model/Services/MirrorModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Controls/CameraPreview.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/PillButton.h"
#include "UI/Controls/SymbolView.h"

namespace vanto {

namespace {
constexpr double kRadius = 16;

// The round button over the picture that turns the camera off.
class CameraOffButton : public QAbstractButton {
public:
    explicit CameraOffButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(24, 24);
        setToolTip(QStringLiteral("Turn the camera off"));
        setAccessibleName(QStringLiteral("Turn the camera off"));
        // Tab can reach the button, but a click on it does not move the keyboard focus.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Paint::black(isDown() ? 0.7 : 0.55));
        p.drawEllipse(QRectF(rect()));
        Paint::drawSymbol(p, "video.slash.fill", 10, rect(), Qt::white);
    }
};
} // namespace

MirrorWidget::MirrorWidget(MirrorModel& mirror, Prefs& prefs, CameraFrames* camera, QWidget* parent)
    : QWidget(parent), m_mirror(mirror), m_prefs(prefs), m_camera(camera) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    // This stretch and the one after the message share the spare height, so whichever of the two
    // blocks is visible sits in the middle. The preview is not in the layout; placePreview() sets
    // its geometry.
    v->addStretch(1);

    m_start = new QWidget;
    auto* s = new QVBoxLayout(m_start);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(8);
    s->addWidget(new SymbolView("person.crop.square", 22, Paint::qcolor(Palette::dim())), 0, Qt::AlignHCenter);
    s->addWidget(new PillButton(QStringLiteral("Mirror"), std::nullopt, Color::white(),
                                [this] {
                                    if (m_mirror.access() == MirrorModel::Access::unknown) {
                                        // Granting it turns the mirror on by itself.
                                        m_mirror.requestAccess();
                                        return;
                                    }
                                    m_mirror.refreshAccess();
                                    // Turning it on is not enough for a picture: refresh() also
                                    // wants the access to be granted.
                                    m_mirror.isOn = true;
                                    m_mirror.startSession();
                                }),
                 0, Qt::AlignHCenter);
    v->addWidget(m_start, 0, Qt::AlignCenter);

    // Camera names and states are our own words, but the label is never read as markup.
    m_message = new QLabel;
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    v->addWidget(m_message, 0, Qt::AlignCenter);
    v->addStretch(1);

    m_subscriptions += m_mirror.access.changes([this](const auto&) { refresh(); });
    m_subscriptions += m_mirror.isOn.changes([this](bool) { refresh(); });
    // Only a live preview needs telling; a later one reads the preference when showPreview()
    // creates it.
    m_subscriptions += m_prefs.mirrorFlip.changes([this](bool flip) {
        if (m_preview) m_preview->setMirrored(flip);
    });
    // The first look is set last because refresh() uses m_start and m_message. If the mirror is
    // already on with access granted, the preview is built here while the card is still hidden,
    // and showEvent() starts the session.
    refresh();
}

MirrorWidget::~MirrorWidget() {
    // Cleared first, so that turnOff() setting isOn does not call refresh() on a widget that is
    // being destroyed.
    m_subscriptions.clear();
    if (m_preview) turnOff();
}

// Granted and on gives the preview; granted and off, or unknown, gives the start button; denied or
// no camera gives the message. Comparing the wanted look with m_preview makes repeated calls
// harmless: a second one neither builds another preview nor drops one twice.
void MirrorWidget::refresh() {
    const auto access = m_mirror.access();
    const bool preview = access == MirrorModel::Access::granted && m_mirror.isOn();
    if (preview && !m_preview) showPreview();
    if (!preview && m_preview) dropPreview();
    m_start->setVisible(!preview &&
                        (access == MirrorModel::Access::granted || access == MirrorModel::Access::unknown));
    const bool denied = access == MirrorModel::Access::denied;
    const bool none = access == MirrorModel::Access::noCamera;
    // In the other states the label still gets the no-camera text below, but it stays hidden.
    m_message->setVisible(!preview && (denied || none));
    // There are no privacy settings to send the user to here; the explanation stays.
    m_message->setText(denied ? QStringLiteral("Camera is off for Tessaryl")
                              : QStringLiteral("No camera found"));
    m_message->setFont(Fonts::text(denied ? 10.5 : 11));
    QPalette pal = m_message->palette();
    pal.setColor(QPalette::WindowText, Paint::qcolor(Palette::dim()));
    m_message->setPalette(pal);
}

void MirrorWidget::showPreview() {
    m_preview = new CameraPreview(m_camera, m_prefs.mirrorFlip(), this);
    m_preview->setCornerRadius(kRadius);
    // A child of the preview, so it is drawn over the picture, is placed in the preview's
    // coordinates and is deleted with it.
    m_offButton = new CameraOffButton(m_preview);
    connect(m_offButton, &QAbstractButton::clicked, this, [this] { turnOff(); });
    placePreview();
    m_preview->show();
    watchPlace(true);
    // Appearing starts the camera; a session that already runs is left as it is.
    if (isVisible()) m_mirror.startSession();
}

void MirrorWidget::dropPreview() {
    watchPlace(false);
    // Later: the change can come from the preview's own button.
    m_preview->hide();
    m_preview->deleteLater();
    // Cleared at once although the deletion is still to come, so turning the mirror on again
    // before then builds a fresh preview.
    m_preview = nullptr;
    m_offButton = nullptr;
}

// Also works after the subscriptions are gone, as in the destructor, since it stops the session
// itself rather than leaving that to refresh().
void MirrorWidget::turnOff() {
    m_mirror.isOn = false;
    m_mirror.stopSession();
}

void MirrorWidget::placePreview() {
    if (!m_preview) return;
    m_preview->setGeometry(rect());
    // Keeps 6 pixels from the top and right edges: in a card 200 wide the 24 pixel button starts
    // at 170 and ends at 194.
    m_offButton->move(width() - 6 - m_offButton->width(), 6);
    m_preview->raise();
}

// A move of an ancestor changes what can be seen of the card without sending the card a move
// event, so each parent up to and including the window is filtered.
void MirrorWidget::watchPlace(bool on) {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (on)
            w->installEventFilter(this);
        else
            w->removeEventFilter(this);
        if (w->isWindow()) break;
    }
}

bool MirrorWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        // Once the move is done and the row has settled where it goes.
        QPointer<MirrorWidget> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->checkInSight();
        });
    }
    // The events are only observed; the base class lets them pass on to the watched widget.
    return QWidget::eventFilter(watched, event);
}

void MirrorWidget::checkInSight() {
    if (!m_preview || !isVisible()) return;
    // The part of the card its ancestors leave in sight.
    QRect seen = rect();
    // Carries the card's rectangle up one parent at a time, cutting it to each parent's bounds. A
    // card 150 wide at x 300 in a row 600 wide survives the row's cut, but with the row moved to
    // -600 in a view 300 wide it lies at -300 to -151, and nothing is left.
    for (const QWidget* w = this; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        seen.translate(w->pos());
        seen &= w->parentWidget()->rect();
    }
    if (seen.isEmpty()) turnOff();
}

void MirrorWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Paint::fillRounded(p, rect(), kRadius, Paint::white(0.065));
}

void MirrorWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placePreview();
}

void MirrorWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_preview) m_mirror.startSession();
}

// A hide that comes from the window system, such as minimizing, leaves isVisible() true, and then
// the mirror stays on.
void MirrorWidget::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Out of sight the camera stops, so the next time the card shows its Mirror button.
    if (m_preview && !isVisible()) turnOff();
}

} // namespace vanto
