/*
 * Builds the last settings page from top to bottom: header, updates, privacy note, help and
 * credits. Most of it is fixed text set once. The live parts are the update controls and the Now
 * Playing source, which follow values published by the updater and the media controller through
 * subscriptions kept in one bag. The two working buttons only pass the click on, to the updater or
 * to the welcome callback.
 */
#include "UI/Settings/AboutSettings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Model/Services/MediaController.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppUpdater.h"
#include "UI/Controls/Fonts.h"
#include "UI/Settings/AppIconView.h"
#include "UI/Settings/SettingsEnvironment.h"
#include "UI/Settings/ToggleSwitch.h"

namespace vanto {

// Given "1.4" the title is "Update to 1.4…"; with no version it is "Check for Updates…". The same
// button serves both cases, so only its text changes.
QString AboutSettings::updateTitle(const std::optional<std::string>& available) {
    if (available)
        return QStringLiteral("Update to ") + QString::fromStdString(*available) + QStringLiteral("\u2026");
    return QStringLiteral("Check for Updates\u2026");
}

// The string is built on the first call and lives until the program ends, so the returned
// reference stays valid for callers that keep it.
const QString& AboutSettings::privacyText() {
    // This text makes promises about network use, so it has to change together with any code that
    // adds, drops or redirects a request.
    static const QString text = QStringLiteral(
        "Everything Tessaryl shows is read on your computer and stays there. It has no account and no "
        "analytics. "
        "It only goes online to ask Anthropic for your Claude limits with the sign-in Claude Code keeps "
        "(renewing it when it expires) and, if Now Playing falls back to Spotify, to fetch the album art "
        "Spotify "
        "points to.");
    return text;
}

// Sections appear in the order they are added here, and finish comes after the last of them.
AboutSettings::AboutSettings(SettingsEnvironment& env, QWidget* parent) : SettingsForm(parent), m_env(env) {
    buildHeader();
    buildUpdates();
    FormSection* privacy = addSection(QStringLiteral("Privacy"));
    auto* note = Form::secondary(privacyText(), 12, true);
    note->setObjectName(QStringLiteral("privacy"));
    privacy->addRow(Form::row({note}));
    buildHelp();
    FormSection* credits = addSection(QStringLiteral("Acknowledgements"));
    credits->addRow(Form::row({Form::secondary(
        QStringLiteral(
            "Built with Qt (LGPL 3), libical (MPL 2.0), libcurl (curl licence), libpulse (LGPL 2.1) and "
            "JSON for Modern C++ (MIT). Text is set in Inter (SIL Open Font License 1.1); the symbols "
            "are Google\u2019s Material Icons (Apache License 2.0)."),
        11, true)}));
    finish();
}

void AboutSettings::buildHeader() {
    FormSection* s = addSection();
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    // The vertical margins come to 10 pixels each, against 12 at the sides.
    h->setContentsMargins(12, 4 + 6, 12, 4 + 6);
    h->setSpacing(14);
    h->addWidget(new AppIconView(64));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* name = Form::text(QStringLiteral("Tessaryl"));
    name->setFont(Fonts::text(17, QFont::DemiBold));
    texts->addWidget(name);
    auto* version =
        Form::secondary(QStringLiteral("Version ") + QString::fromStdString(AppUpdater::currentVersion()));
    version->setObjectName(QStringLiteral("version"));
    texts->addWidget(version);
    texts->addWidget(Form::secondary(QStringLiteral("Made by the Tessaryl developers."), 11));
    h->addLayout(texts);
    h->addStretch(1);
    s->addRow(row);
}

// Present only while the updater works; the two automatic settings belong to an update framework,
// so they stay off without one.
void AboutSettings::buildUpdates() {
    // The click handler below keeps this reference, so the updater must outlive the page.
    AppUpdater& updater = m_env.updater;
    FormSection* s = addSection(QStringLiteral("Updates"));
    s->setObjectName(QStringLiteral("updates"));
    for (const QString& title : {QStringLiteral("Check for updates automatically"),
                                 QStringLiteral("Install updates automatically")}) {
        auto* t = new ToggleSwitch(title);
        t->setEnabled(false);
        s->addRow(Form::row(title, t));
    }
    // Created without a title: the sink on the available version supplies the first one and every
    // later one.
    auto* check = new QPushButton;
    check->setObjectName(QStringLiteral("checkForUpdates"));
    connect(check, &QPushButton::clicked, this, [&updater] { updater.checkForUpdates({}); });
    s->addRow(Form::row({check, nullptr}));
    // The callbacks hold plain pointers to widgets of this page. The bag is a member, so it is
    // destroyed before the base class deletes its child widgets.
    m_bag += updater.isEnabled.sink([s](bool on) { s->setVisible(on); });
    // Separate from the section's visibility: while a check is not possible the button stays in
    // view but greyed out.
    m_bag += updater.canCheck.sink([check](bool can) { check->setEnabled(can); });
    m_bag += updater.availableVersion.sink(
        [check](const std::optional<std::string>& v) { check->setText(updateTitle(v)); });
}

// This build names no product page and no support address, so the Help section holds only the
// Now Playing source and the way back to the welcome window.
void AboutSettings::buildHelp() {
    FormSection* s = addSection(QStringLiteral("Help"));
    // Starts empty and is filled by the sink below, which also follows a later change of source.
    // The media controller is used without a null check, so it must exist before this page is
    // built.
    auto* source = Form::secondary(QString());
    source->setObjectName(QStringLiteral("mediaBackend"));
    m_bag += m_env.app.media->backend.sink(
        [source](const std::string& b) { source->setText(QString::fromStdString(b)); });
    s->addRow(Form::row(QStringLiteral("Now Playing"), source));
    auto* welcome = new QPushButton(QStringLiteral("Show the welcome again"));
    welcome->setObjectName(QStringLiteral("showWelcome"));
    connect(welcome, &QPushButton::clicked, this, [this] {
        // Tested at the click, not when the page is built, so the callback may be set later; while
        // it is unset the button does nothing.
        if (m_env.showWelcome) m_env.showWelcome();
    });
    s->addRow(Form::row({welcome, nullptr}));
}

} // namespace vanto
