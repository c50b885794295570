/*
 * Lays out the welcome window and turns its first choices into settings. The constructor stacks
 * picture, texts, choices and buttons. The level picker is bound to its preference, whereas the
 * login toggle is only read in apply(), which runs when "Try it" or "Done" is pressed. Calendar
 * access and the level mode are followed through subscriptions that show or hide parts of the
 * card. Showing the window starts the picture's growth, and pressing on the background lets the
 * window be dragged.
 */
#include "UI/Settings/WelcomeView.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "Model/Services/CalendarService.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/LaunchAtLogin.h"
#include "Model/Shell/Prefs.h"
#include "Ports/LoginItem.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/SymbolView.h"
#include "UI/Settings/SettingsBinding.h"
#include "UI/Settings/SettingsEnvironment.h"
#include "UI/Settings/SettingsForm.h"
#include "UI/Settings/WelcomeIllustration.h"

namespace vanto {

namespace {

// The card behind the choices: the text colour at 5 %.
class ChoicesCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.05);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

// Wraps a widget so that it gets its own margins, with h used on both sides. The outer layout has
// none, which lets the picture be wider than the rest: 520 - 2 * 28 = 464 against 520 - 2 * 40 =
// 440. The box's layout makes inner its child, so the box owns it.
QWidget* padded(QWidget* inner, int h, int top, int bottom = 0) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(h, top, h, bottom);
    l->addWidget(inner);
    return box;
}

} // namespace

WelcomeView::WelcomeView(SettingsEnvironment& env, std::function<void()> done, QWidget* parent)
    : QWidget(parent), m_env(env), m_done(std::move(done)) {
    setFont(Fonts::text(13));
    setFixedSize(kWidth, kHeight);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_picture = new WelcomeIllustration;
    v->addWidget(padded(m_picture, 28, 36));
    v->addWidget(padded(buildTexts(), 40, 22));
    v->addWidget(padded(buildChoices(), 40, 20));
    // The stretch takes up the spare height and pushes the buttons to the bottom; the spacing
    // keeps at least 16 px when there is none to spare.
    v->addStretch(1);
    v->addSpacing(16);
    v->addWidget(padded(buildButtons(), 40, 0, 26));
}

QWidget* WelcomeView::buildTexts() {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    auto* title = Form::text(QStringLiteral("Tessaryl lives in your notch"));
    title->setFont(Fonts::text(22, QFont::Bold));
    title->setAlignment(Qt::AlignHCenter);
    v->addWidget(title);
    auto* body = Form::secondary(
        QStringLiteral(
            "Move the pointer to the top middle of your screen to open it. Music, your next meeting, a "
            "shelf for files and a timer are waiting there. Move away and it tucks itself back in."),
        13, true);
    body->setAlignment(Qt::AlignHCenter);
    v->addWidget(body);
    return box;
}

QWidget* WelcomeView::buildChoices() {
    auto* card = new ChoicesCard;
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);
    // Nothing is registered until the choices are applied.
    const QString loginTitle = QStringLiteral("Open Tessaryl when you log in");
    m_login = new ToggleSwitch(loginTitle);
    m_login->setObjectName(QStringLiteral("launchAtLogin"));
    // On is the suggested answer, not the present state: the login item isn't asked until apply().
    // Without a login item the toggle is greyed out and apply() skips it.
    m_login->setChecked(true);
    m_login->setEnabled(m_env.loginItem != nullptr);
    auto* loginRow = Form::row({Form::text(loginTitle), nullptr, m_login});
    // The card already has margins of 16 and a spacing of 12, so the row's own margins would add
    // to them.
    loginRow->layout()->setContentsMargins(0, 0, 0, 0);
    v->addWidget(loginRow);

    auto* levels = new QComboBox;
    Binding::picker(levels, m_env.prefs.hudMode,
                    {{HUDMode::off, QStringLiteral("Off")},
                     {HUDMode::alongside, QStringLiteral("In the notch too")},
                     {HUDMode::replace, QStringLiteral("Only in the notch")}},
                    "hudMode", m_bag);
    auto* levelRow = Form::row({Form::text(QStringLiteral("Volume and brightness")), nullptr, levels});
    levelRow->layout()->setContentsMargins(0, 0, 0, 0);
    v->addWidget(levelRow);
    auto* note =
        Form::secondary(QStringLiteral("\u201cOnly in the notch\u201d needs an X11 session, so Tessaryl can "
                                       "take the volume and brightness keys."),
                        11, true);
    note->setObjectName(QStringLiteral("keyNote"));
    v->addWidget(note);
    // The note is already in the card's layout here. That order matters, because setVisible(true)
    // on a widget without a parent would open it as a window of its own. Trust is asked each time
    // a mode arrives: replace without trust shows the note, while off and alongside hide it
    // whatever the answer.
    m_bag += m_env.prefs.hudMode.sink(
        [this, note](HUDMode m) { note->setVisible(needsKeyNote(m == HUDMode::replace, trusted())); });
    v->addWidget(buildCalendarRow());
    return card;
}

// Builds a row that holds both the "Showing" mark and the request button, of which one is visible
// at a time.
QWidget* WelcomeView::buildCalendarRow() {
    auto* showing = new QWidget;
    showing->setObjectName(QStringLiteral("calendarShowing"));
    auto* sh = new QHBoxLayout(showing);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(5);
    auto* check = new SymbolView("checkmark.circle.fill", 15, QColor(52, 199, 89));
    check->setFixedSize(18, 18);
    sh->addWidget(check);
    sh->addWidget(Form::text(QStringLiteral("Showing")));
    auto* ask = new QPushButton(QStringLiteral("Show my next meetings"));
    ask->setObjectName(QStringLiteral("calendarAsk"));
    CalendarService* calendar = m_env.app.calendar.get();
    connect(ask, &QPushButton::clicked, this, [calendar] {
        if (calendar) calendar->requestAccess();
    });
    // Both widgets go into the row before follow first runs, so that making one visible doesn't
    // open it as a separate window.
    auto* row = Form::row({Form::text(QStringLiteral("Calendar")), nullptr, showing, ask});
    row->layout()->setContentsMargins(0, 0, 0, 0);
    // Every state but granted keeps the button, a refusal as well as an unanswered request. The
    // click only asks; the row changes when the service publishes its new access.
    auto follow = [showing, ask](CalendarService::Access a) {
        showing->setVisible(a == CalendarService::Access::granted);
        ask->setVisible(a != CalendarService::Access::granted);
    };
    if (calendar) {
        m_bag += calendar->access.sink(follow);
    } else {
        // With no calendar service there is nothing to follow, so the row is set once to the
        // button, which is then disabled.
        follow(CalendarService::Access::unknown);
        ask->setEnabled(false);
    }
    return row;
}

QWidget* WelcomeView::buildButtons() {
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto* settings = new QPushButton(QStringLiteral("Settings\u2026"));
    settings->setObjectName(QStringLiteral("settings"));
    auto* tryIt = new QPushButton(QStringLiteral("Try it"));
    tryIt->setObjectName(QStringLiteral("tryIt"));
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("done"));
    done->setDefault(true);
    done->setAutoDefault(true);
    h->addWidget(settings);
    h->addStretch(1);
    h->addWidget(tryIt);
    h->addWidget(done);
    // Opening the settings doesn't apply the choices, so the login toggle can still be changed or
    // left unused.
    connect(settings, &QPushButton::clicked, this, [this] {
        if (m_env.showSettings) m_env.showSettings(std::nullopt);
    });
    connect(tryIt, &QPushButton::clicked, this, [this] {
        // The choices are applied before Home is toggled, so the level display is handled first.
        // m_done isn't called here, which leaves finishing to "Done".
        apply();
        if (m_env.toggleHome) m_env.toggleHome();
    });
    connect(done, &QPushButton::clicked, this, [this] {
        apply();
        if (m_done) m_done();
    });
    return box;
}

bool WelcomeView::trusted() const {
    const auto& isTrusted = m_env.app.keyTap.isTrusted;
    // An unset isTrusted counts as not trusted; testing it first avoids calling an empty function.
    return isTrusted && isTrusted();
}

// Here the question of trust has no prompt to raise: taking the keys works or it doesn't, so the
// level display is simply brought in line with its setting.
void WelcomeView::apply() {
    if (LoginItem* item = m_env.loginItem) {
        const bool wanted = m_login->isChecked();
        // apply() can run more than once, for example with "Try it" and then "Done". Comparing
        // first means an item that already matches the toggle isn't set again.
        if (wanted != item->isRegistered()) LaunchAtLogin::set(*item, wanted);
    }
    m_env.app.applyHUDMode();
}

void WelcomeView::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Every showing gets here, but the picture ignores repeats once its growth has been asked for.
    m_picture->grow();
}

// The window moves when its background is dragged.
void WelcomeView::mousePressEvent(QMouseEvent* e) {
    // windowHandle() is null until the window has a native counterpart. Presses that a button
    // accepts don't reach this handler, so controls in the window keep working.
    if (e->button() == Qt::LeftButton && window()->windowHandle()) {
        // From here the window system carries out the move, so no move or release events need
        // handling.
        window()->windowHandle()->startSystemMove();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

} // namespace vanto
