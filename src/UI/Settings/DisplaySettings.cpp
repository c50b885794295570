/*
 * Builds the display page, binds its controls to preferences and keeps the number of connected
 * screens in the first section's footer. The number is not stored: the constructor and the
 * application's screen signals call updateCount(), which reads Qt's screen list and passes the
 * result through footerText().
 */
#include "UI/Settings/DisplaySettings.h"

#include <QGuiApplication>
#include <QScreen>

#include "Model/Shell/Prefs.h"
#include "UI/Settings/SettingsBinding.h"
#include "UI/Settings/SettingsEnvironment.h"

namespace vanto {

// Only exactly 1 is singular: 1 gives "1 display connected now.", while 0 and 2 give "0 displays"
// and "2 displays".
QString DisplaySettings::footerText(int screens) {
    return QStringLiteral(
               "External monitors and computers without a notch get a black notch drawn at the top "
               "centre. Each display opens on its own when you point at it. ") +
           QString::number(screens) + QStringLiteral(" display") +
           (screens == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" connected now.");
}

DisplaySettings::DisplaySettings(SettingsEnvironment& env, QWidget* parent) : SettingsForm(parent) {
    Prefs& prefs = env.prefs;
    m_displays = addSection(QStringLiteral("Displays"));
    auto* which = new QComboBox;
    Binding::picker(which, prefs.display,
                    {{DisplayChoice::notch, QStringLiteral("The notch display")},
                     {DisplayChoice::main, QStringLiteral("The main display")},
                     {DisplayChoice::all, QStringLiteral("Every display")}},
                    "display", m_bag);
    m_displays->addRow(Form::row(QStringLiteral("Show Tessaryl on"), which));
    auto* others = new ToggleSwitch(QStringLiteral("On displays without a notch too"));
    Binding::toggle(others, prefs.showOnNonNotchDisplays, "showOnNonNotchDisplays", m_bag);
    m_displays->addRow(Form::row(QStringLiteral("On displays without a notch too"), others));
    auto* look = new QComboBox;
    Binding::picker(look, prefs.externalLook,
                    {{ExternalLook::same, QStringLiteral("Same as the computer\u2019s notch")},
                     {ExternalLook::compact, QStringLiteral("A smaller island")}},
                    "externalLook", m_bag);
    QWidget* lookRow = m_displays->addRow(Form::row(QStringLiteral("On those displays, draw"), look));
    // Greyed out, keeping its value, while islands are off.
    m_bag += prefs.showOnNonNotchDisplays.sink([lookRow](bool on) { lookRow->setEnabled(on); });

    FormSection* full = addSection();
    auto* hide = new ToggleSwitch(QStringLiteral("Stay out of the way in full-screen apps"));
    Binding::toggle(hide, prefs.hideInFullScreen, "hideInFullScreen", m_bag);
    full->addRow(Form::row(QStringLiteral("Stay out of the way in full-screen apps"), hide));
    finish();

    // The signals below report only later changes, so the first count is taken here. m_displays
    // must exist by then, as its footer is written.
    updateCount();
    // With `this` as context, Qt drops the connection when the page is destroyed. That is needed
    // because the sender is the application object, which does not belong to the page.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this] { updateCount(); });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen* gone) { updateCount(gone); });
}

// A screen being removed may still be listed while its removal is announced.
void DisplaySettings::updateCount(QScreen* leaving) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With two screens listed and one of them leaving, the count is 2 - 1 = 1. If the leaving
    // screen is already off the list, nothing is subtracted, so it is not taken off twice.
    const int n = int(screens.size()) - (leaving && screens.contains(leaving) ? 1 : 0);
    m_displays->setFooter(footerText(n));
}

} // namespace vanto
