/*
 * Builds the keep-awake page from the preferences and the KeepAwake service, which may be null.
 * The option rows are bound straight to preferences, while the status row and the permission
 * section follow the service. A click on the status button only calls the service; the label and
 * button change when isOn or endDate reports back through m_bag. The installed rule has no value
 * to subscribe to, so refreshRule() asks hasRule() again at the moments it may have changed.
 */
#include "UI/Settings/AwakeSettings.h"

#include <QDateTime>
#include <QLocale>
#include <QPushButton>

#include "Core/Format.h"
#include "Model/Services/KeepAwake.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Cards/DurationRuler.h"
#include "UI/Settings/SettingsBinding.h"
#include "UI/Settings/SettingsEnvironment.h"

namespace vanto {

// `on` is checked first, so an end that is still set is not shown while keep-awake is off. The end
// appears as a local time of day, without its date.
QString AwakeSettings::statusText(bool on, const std::optional<TimePoint>& end) {
    if (!on) return QStringLiteral("Off");
    if (!end) return QStringLiteral("On, no time limit");
    // The tick of system_clock differs between standard libraries, so the time is converted to the
    // milliseconds since the epoch that QDateTime takes.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(end->time_since_epoch()).count();
    const QTime time = QDateTime::fromMSecsSinceEpoch(ms).time();
    return QStringLiteral("On until ") + QLocale().toString(time, QLocale::ShortFormat);
}

QString AwakeSettings::lengthText(int minutes) {
    if (minutes == 0) return QStringLiteral("Until I turn it off");
    return QString::fromStdString(Format::minutes(minutes));
}

AwakeSettings::AwakeSettings(SettingsEnvironment& env, QWidget* parent)
    : SettingsForm(parent), m_env(env), m_awake(env.app.awake.get()) {
    Prefs& prefs = env.prefs;
    FormSection* s = addSection(
        QString(),
        QStringLiteral(
            "Keep Awake stops your computer sleeping when it\u2019s idle, so downloads, builds and AI agents "
            "keep running. With the lid closed, the system only stays awake if sleep is switched off for "
            "the whole computer: Tessaryl asks for your password once, and switches it back when Keep "
            "Awake ends or Tessaryl quits. Keep a closed computer on a hard surface, never in a bag."));
    buildStatus(*s);
    // The choices come from the duration ruler's stops, so the picker and the ruler offer the same
    // lengths.
    std::vector<std::pair<int, QString>> lengths;
    for (int stop : DurationRuler::stops)
        lengths.emplace_back(stop, lengthText(stop));
    auto* length = new QComboBox;
    Binding::picker(length, prefs.awakeMinutes, lengths, "awakeMinutes", m_bag);
    s->addRow(Form::row(QStringLiteral("Length"), length));
    Binding::toggleRow(*s, QStringLiteral("Keep the screen on"), prefs.awakeScreenOn, "awakeScreenOn", m_bag);
    Binding::toggleRow(*s, QStringLiteral("Keep it awake with the lid closed"), prefs.awakeLidClosed,
                       "awakeLidClosed", m_bag);
    Binding::toggleRow(*s, QStringLiteral("Stop at 10% battery when not plugged in"),
                       prefs.awakeStopLowBattery, "awakeStopLowBattery", m_bag);
    Binding::toggleRow(*s, QStringLiteral("Show it beside the notch while it\u2019s on"), prefs.awakeBeside,
                       "awakeBeside", m_bag);

    m_rule = addSection();
    m_rule->setObjectName(QStringLiteral("lidRule"));
    auto* remove = new QPushButton(QStringLiteral("Remove the lid-closed permission\u2026"));
    remove->setObjectName(QStringLiteral("removeRule"));
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_awake) m_awake->removeRule();
        refreshRule();
    });
    m_rule->addRow(Form::row({remove, nullptr}));
    refreshRule();
    // Keeping it awake with the lid closed installs the rule while the page may be open.
    if (m_awake) m_bag += m_awake->lidClosedActive.changes([this](bool) { refreshRule(); });
    m_bag += prefs.awakeLidClosed.changes([this](bool) { refreshRule(); });
    finish();
}

void AwakeSettings::buildStatus(FormSection& s) {
    auto* status = Form::text(QString());
    status->setObjectName(QStringLiteral("awakeStatus"));
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("awakeToggle"));
    s.addRow(Form::row({status, nullptr, button}));
    KeepAwake* awake = m_awake;
    Prefs& prefs = m_env.prefs;
    // Asks the service for its state at the click instead of relying on the button's text. The
    // length is read then too, so a newly picked one is used at the next turn-on.
    connect(button, &QPushButton::clicked, this, [awake, &prefs] {
        if (!awake) return;
        if (awake->isOn()) {
            awake->turnOff();
        } else {
            awake->turnOn(prefs.awakeMinutes());
        }
    });
    // Without a service nothing would fill this row later, so it gets its final text here and a
    // disabled button.
    if (!awake) {
        status->setText(statusText(false, std::nullopt));
        button->setText(QStringLiteral("Turn On"));
        button->setEnabled(false);
        return;
    }
    // Accepts either value's type but ignores the argument: the text depends on both values, so
    // each report reads both again.
    auto follow = [awake, status, button](const auto&) {
        status->setText(statusText(awake->isOn(), awake->endDate()));
        button->setText(awake->isOn() ? QStringLiteral("Turn Off") : QStringLiteral("Turn On"));
    };
    m_bag += awake->isOn.sink(follow);
    // An end that moves while keep-awake stays on changes endDate alone. The sink above has
    // already filled the row, so later changes are enough here.
    m_bag += awake->endDate.changes(follow);
}

// The rule file is looked at whenever the page is drawn anew.
void AwakeSettings::refreshRule() {
    m_rule->setVisible(m_awake && m_awake->hasRule());
}

// The rule may have come or gone while the page was hidden, so it is looked at again.
void AwakeSettings::showEvent(QShowEvent* e) {
    SettingsForm::showEvent(e);
    refreshRule();
}

} // namespace vanto
