/*
 * Builds the page for the notch's alerts: how volume and brightness levels show, which events
 * raise an alert, and buttons that show samples. Whether the app may take the media keys is not
 * published as a value, so a timer asks for it while the page is visible. That answer and the
 * chosen level mode together decide which explanations appear, and a changed answer also makes the
 * app apply the mode again. The sample buttons build their moments at the click and hand them to
 * the app.
 */
#include "UI/Settings/AlertSettings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Model/Services/BatteryMonitor.h"
#include "Model/Services/BrightnessMonitor.h"
#include "Model/Services/VolumeMonitor.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Moment.h"
#include "Model/Shell/Prefs.h"
#include "UI/Settings/SettingsBinding.h"
#include "UI/Settings/SettingsEnvironment.h"

namespace vanto {

// askTrust reads m_env, so m_env has to be initialised before m_trusted. The answer must also be
// known before buildLevels, whose sink runs showBlocks.
AlertSettings::AlertSettings(SettingsEnvironment& env, QWidget* parent)
    : SettingsForm(parent), m_env(env), m_trusted(askTrust()) {
    buildLevels();
    buildToggles();
    buildSamples();
    finish();
    // Only the interval is set here; showEvent starts the timer and hideEvent stops it.
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { checkTrust(); });
}

// An unset callback counts as not trusted.
bool AlertSettings::askTrust() const {
    const auto& isTrusted = m_env.app.keyTap.isTrusted;
    return isTrusted && isTrusted();
}

// Runs at every tick but acts only when the answer differs from the last one, so the app is not
// asked to apply its mode over and over.
void AlertSettings::checkTrust() {
    const bool now = askTrust();
    if (now == m_trusted) return;
    // Stored before showBlocks, which reads this member and not the new answer.
    m_trusted = now;
    showBlocks();
    m_env.app.applyHUDMode();
}

void AlertSettings::buildLevels() {
    Prefs& prefs = m_env.prefs;
    FormSection* s = addSection(QStringLiteral("Levels"));
    auto* mode = new QComboBox;
    Binding::picker(mode, prefs.hudMode,
                    {{HUDMode::off, QStringLiteral("Off")},
                     {HUDMode::alongside, QStringLiteral("Alongside the system\u2019s pop-up")},
                     {HUDMode::replace, QStringLiteral("Instead of the system\u2019s pop-up")}},
                    "hudMode", m_bag);
    s->addRow(Form::row(QStringLiteral("Volume and brightness"), mode));
    // There is no permission list to send the user to here: the explanation stays, the button goes.
    auto* explain = new QWidget;
    auto* v = new QVBoxLayout(explain);
    v->setContentsMargins(12, 6, 12, 8);
    v->setSpacing(6);
    v->addWidget(
        Form::secondary(QStringLiteral("To show the level instead of the system\u2019s pop-up, Tessaryl "
                                       "needs an X11 session so it can take the volume and brightness "
                                       "keys. Until then it shows alongside."),
                        12, true));
    v->addWidget(Form::secondary(QStringLiteral("Tessaryl notices as soon as it can."), 11));
    explain->setObjectName(QStringLiteral("trustExplanation"));
    // Both row pointers must be set before the sink at the end of this method, because showBlocks
    // uses them without a check.
    m_explain = s->addRow(explain);
    m_brightnessNote = s->addRow(
        Form::row({Form::secondary(QStringLiteral("Brightness shows for the built-in display only."), 11)}));
    m_brightnessNote->setObjectName(QStringLiteral("brightnessNote"));
    m_bag += prefs.hudMode.sink([this](HUDMode) { showBlocks(); });
}

// Works out both notes from the current state, so it can be called from any place and any number
// of times. With "replace" and no trust the explanation shows; with "alongside" it is hidden
// whatever the trust. With "off" neither note shows.
void AlertSettings::showBlocks() {
    const HUDMode mode = m_env.prefs.hudMode();
    m_explain->setVisible(mode == HUDMode::replace && !m_trusted);
    // A readable backlight is the built-in panel here; without one, only volume shows.
    const bool brightness = m_env.app.brightness->canRead();
    m_brightnessNote->setVisible(mode != HUDMode::off && !brightness);
}

void AlertSettings::buildToggles() {
    Prefs& p = m_env.prefs;
    FormSection* s = addSection(QStringLiteral("Beside and under the notch"));
    Binding::toggleRow(*s, QStringLiteral("Charger connected or removed"), p.batteryCharging,
                       "batteryCharging", m_bag);
    Binding::toggleRow(*s, QStringLiteral("Battery low (20% and 10%)"), p.batteryLowAlert, "batteryLowAlert",
                       m_bag);
    Binding::toggleRow(*s, QStringLiteral("Battery percentage beside the notch while charging"),
                       p.batteryPercentBeside, "batteryPercentBeside", m_bag);
    Binding::toggleRow(*s, QStringLiteral("Headphones and speakers connected"), p.devicesAlert,
                       "devicesAlert", m_bag);
    // The row is kept because it depends on a second setting: without the calendar it is greyed
    // out, though its own stored choice is left alone.
    QWidget* meeting = Binding::toggleRow(*s, QStringLiteral("Meeting starting in two minutes, with Join"),
                                          p.meetingHeadsUp, "meetingHeadsUp", m_bag);
    m_bag += p.calendarEnabled.sink([meeting](bool on) { meeting->setEnabled(on); });
    Binding::toggleRow(*s, QStringLiteral("Task due, with Done and Snooze"), p.taskAlerts, "taskAlerts",
                       m_bag);
    Binding::toggleRow(*s, QStringLiteral("Keep Awake beside the notch"), p.awakeBeside, "awakeBeside",
                       m_bag);
}

void AlertSettings::buildSamples() {
    FormSection* s = addSection(QStringLiteral("Try them"),
                                QStringLiteral("Shows each one in the notch now, with your real levels."));
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 8, 12, 8);
    h->setSpacing(8);
    AppModel& app = m_env.app;
    // Captures by reference because it is called only within this method. The click handler
    // outlives the method, so it copies the make function and refers only to the app, which must
    // outlive the page.
    auto sample = [&](const char* name, const QString& title, std::function<Moment()> make) {
        auto* b = new QPushButton(title);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [&app, make] { app.show(make()); });
        h->addWidget(b);
    };
    // The levels are read inside the function, so each click shows the values of that moment, not
    // those from when the page was built.
    sample("sampleVolume", QStringLiteral("Volume"), [&app] {
        return Moment(Moment::Volume{app.volume->volume, app.volume->muted});
    });
    // A computer without a battery still shows the charging moment.
    sample("sampleCharging", QStringLiteral("Charging"), [&app] {
        // A local copy, so forcing the two flags changes only the sample and not the monitor's
        // state. The other fields, such as the charge, stay as the monitor reports them.
        BatteryState b = app.battery->state();
        b.hasBattery = true;
        b.pluggedIn = true;
        return Moment(Moment::Power{b});
    });
    // A made-up device, so the sample works with no headphones connected.
    sample("sampleAirPods", QStringLiteral("AirPods"), [] {
        return Moment(Moment::Output{OutputDevice{0, "AirPods Pro", OutputDevice::Kind::airpodsPro}});
    });
    sample("sampleTimer", QStringLiteral("Timer done"), [] { return Moment(Moment::TimerDone{}); });
    // Takes up the spare width, which keeps the buttons together at the leading edge.
    h->addStretch(1);
    s->addRow(row);
}

void AlertSettings::showEvent(QShowEvent* e) {
    SettingsForm::showEvent(e);
    // The first check comes one interval after the page appears, so a change made while it was
    // hidden shows with that delay.
    m_poll.start();
}

// A hidden page does not poll; m_trusted keeps the last answer until the page is shown again.
void AlertSettings::hideEvent(QHideEvent* e) {
    SettingsForm::hideEvent(e);
    m_poll.stop();
}

} // namespace vanto
