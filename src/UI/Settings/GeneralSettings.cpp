/*
 * Builds the general page, where most controls are bound to preferences and two are wired by hand.
 * The login switch mirrors the login item itself: a toggle tries the change, then refreshLogin()
 * reads back what is really registered. The hover delay is kept in seconds but shown on a slider
 * in milliseconds, so it is converted in both directions. In both cases signals are blocked while
 * a control is set from code, so that showing a state does not write it back.
 */
#include "UI/Settings/GeneralSettings.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "Model/Shell/LaunchAtLogin.h"
#include "Model/Shell/Prefs.h"
#include "Ports/LoginItem.h"
#include "UI/Settings/SettingsBinding.h"
#include "UI/Settings/SettingsEnvironment.h"

namespace vanto {

namespace {
constexpr int kDelayMin = 20; // milliseconds on the slider
constexpr int kDelayMax = 800;
} // namespace

QString GeneralSettings::delayText(double seconds) {
    // Written as a negated comparison so that NaN, for which any comparison is false, also reads
    // "Instant".
    if (!(seconds >= 0.1)) return QStringLiteral("Instant");
    // Not through QString::number or printf: the first rounds differently, the second follows the
    // user's locale, and this text is the same everywhere.
    char buf[32];
    // Rounds the exact binary value: 0.35 is stored slightly below 0.35 and gives "0.3 s".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 1);
    if (ec != std::errc()) return QStringLiteral("Instant");
    // to_chars writes no terminating zero, so the length has to be passed.
    return QString::fromLatin1(buf, int(end - buf)) + QStringLiteral(" s");
}

GeneralSettings::GeneralSettings(SettingsEnvironment& env, QWidget* parent)
    : SettingsForm(parent), m_env(env) {
    Prefs& prefs = env.prefs;
    FormSection* first = addSection();
    buildLogin(*first);
    auto* tray = new ToggleSwitch(QStringLiteral("Show Tessaryl in the menu bar"));
    Binding::toggle(tray, prefs.showMenuBarIcon, "showMenuBarIcon", m_bag);
    first->addRow(Form::row(QStringLiteral("Show Tessaryl in the menu bar"), tray));
    auto* hotKey = new ToggleSwitch(QStringLiteral("Open with Ctrl+Alt+N"));
    Binding::toggle(hotKey, prefs.hotKeyEnabled, "hotKeyEnabled", m_bag);
    first->addRow(Form::row(QStringLiteral("Open with Ctrl+Alt+N"), hotKey));

    buildOpening();

    FormSection* tabs =
        addSection(QStringLiteral("Tabs in the notch"),
                   QStringLiteral("Home is always there. Choose its widgets in Home & Widgets."));
    auto* shelf = new ToggleSwitch(QStringLiteral("Shelf tab"));
    Binding::toggle(shelf, prefs.shelfEnabled, "shelfEnabled", m_bag);
    tabs->addRow(Form::row(QStringLiteral("Shelf tab"), shelf));
    finish();
}

// The login item has no waiting-for-approval state here, so the approval row never shows.
void GeneralSettings::buildLogin(FormSection& s) {
    const QString title = QStringLiteral("Open Tessaryl when you log in");
    m_login = new ToggleSwitch(title);
    m_login->setObjectName(QStringLiteral("launchAtLogin"));
    // With no login item there is nothing to change, so the switch is disabled and refreshLogin()
    // shows it off.
    m_login->setEnabled(m_env.loginItem != nullptr);
    refreshLogin();
    connect(m_login, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_env.loginItem) LaunchAtLogin::set(*m_env.loginItem, on);
        // A refused change springs back.
        refreshLogin();
    });
    s.addRow(Form::row(title, m_login));
}

void GeneralSettings::refreshLogin() {
    // Without this, setChecked() would emit toggled and the handler would try to set the login
    // item again.
    const QSignalBlocker quiet(m_login);
    m_login->setChecked(m_env.loginItem && m_env.loginItem->isRegistered());
}

void GeneralSettings::buildOpening() {
    Prefs& prefs = m_env.prefs;
    FormSection* s = addSection(QStringLiteral("Opening"));
    auto* gesture = new QComboBox;
    Binding::picker(gesture, prefs.gesture,
                    {{OpenGesture::hover, QStringLiteral("Hover over the notch")},
                     {OpenGesture::click, QStringLiteral("Click the notch")}},
                    "gesture", m_bag);
    s->addRow(Form::row(QStringLiteral("Open the notch by"), gesture));

    auto* slider = new QSlider(Qt::Horizontal);
    Binding::name(slider, "hoverDelay");
    // The range is set before the preference is first shown, so setValue() already limits to it.
    slider->setRange(kDelayMin, kDelayMax);
    slider->setMinimumWidth(220);
    slider->setAccessibleName(QStringLiteral("Hover delay"));
    auto* value = Form::text(QString());
    value->setObjectName(QStringLiteral("hoverDelayText"));
    // A fixed width keeps the slider from shifting as the text changes length.
    value->setFixedWidth(52);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QWidget* delayRow =
        s->addRow(Form::row({Form::text(QStringLiteral("Hover delay")), nullptr, slider, value}));
    m_bag += prefs.hoverDelay.sink([slider, value](double d) {
        // Blocked so that a delay outside the slider's range is not overwritten just by being
        // shown. A preference of 0.9 s puts the slider at its end, 800, while the text still reads
        // "0.9 s" and the preference stays 0.9.
        const QSignalBlocker quiet(slider);
        // Clamping before rounding keeps a huge value from overflowing the integer; NaN and
        // infinity go to the slider's minimum.
        slider->setValue(std::isfinite(d) ? int(std::lround(std::clamp(d, 0.0, 1.0) * 1000)) : kDelayMin);
        value->setText(delayText(d));
    });
    // A drag to 250 stores 0.25; the text is then updated by the subscription above, not here.
    connect(slider, &QSlider::valueChanged, this, [&prefs](int ms) { prefs.hoverDelay = ms / 1000.0; });
    // The delay matters only when hovering opens the notch, so with a click the row is hidden and
    // its value kept.
    m_bag += prefs.gesture.sink([delayRow](OpenGesture g) { delayRow->setVisible(g == OpenGesture::hover); });

    auto* haptics = new ToggleSwitch(QStringLiteral("Gentle tap on the trackpad when it opens"));
    Binding::toggle(haptics, prefs.haptics, "haptics", m_bag);
    s->addRow(Form::row(QStringLiteral("Gentle tap on the trackpad when it opens"), haptics));
}

// Registration can change outside this page and is not subscribed to, so it is read again at each
// showing.
void GeneralSettings::showEvent(QShowEvent* e) {
    SettingsForm::showEvent(e);
    refreshLogin();
}

} // namespace vanto
