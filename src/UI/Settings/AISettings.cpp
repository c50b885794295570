/*
 * Lays out the AI limits page section by section and ties its controls to the preferences in both
 * directions. Sinks copy a preference into its control with the control's signals blocked, and a
 * user's choice is written back to the preference. The account rows are not updated in place: the
 * section is emptied and filled again when the tracked tools, the hidden accounts or the service's
 * account data change. Showing the page, or changing the tracked tools, asks the usage service for
 * new limits. The service may be absent, and the page then still works but lists no accounts.
 */
#include "UI/Settings/AISettings.h"

#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "Model/Services/AIUsageService.h"
#include "Model/Services/LogReader.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Settings/HomeToggle.h"
#include "UI/Settings/SettingsBinding.h"
#include "UI/Settings/SettingsEnvironment.h"

namespace vanto {

namespace {

// Copies the cases into a vector because AISettings::member takes its order as one.
template <class T> std::vector<T> everyCase() {
    const auto all = allCases<T>();
    return std::vector<T>(all.begin(), all.end());
}

// A switch over one value of a list setting; the list is stored in its canonical order.
template <class T>
QWidget* memberRow(const QString& title, QWidget* label, Published<std::vector<T>>& setting, T value,
                   SubscriptionBag& bag) {
    // The sink below also gives the switch its starting state, since nothing else here sets it.
    auto* s = new ToggleSwitch(title);
    s->setObjectName(QString::fromLatin1(rawValue(value).data(), int(rawValue(value).size())));
    bag += setting.sink([s, value](const std::vector<T>& list) {
        // Without the blocker, setChecked would emit toggled and the handler below would write the
        // setting again from inside its own notification.
        const QSignalBlocker quiet(s);
        s->setChecked(std::find(list.begin(), list.end(), value) != list.end());
    });
    // The setting is held by reference and must outlive the switch; the connection ends with the
    // switch, its context object. The list is rebuilt in case order, not appended to: if the cases
    // run claude, codex, then turning claude on in {codex} stores {claude, codex}.
    QObject::connect(s, &QAbstractButton::toggled, s, [&setting, value](bool on) {
        setting = AISettings::member(setting(), value, on, everyCase<T>());
    });
    return Form::row({label, nullptr, s});
}

// A title with a secondary line under it.
QWidget* twoLines(const QString& title, const QString& detail) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    v->addWidget(Form::text(title));
    v->addWidget(Form::secondary(detail, 11));
    return w;
}

// An unset HOME gives an empty string, because building a std::string from a null pointer is
// undefined. accountStatus takes the empty string as "no home folder" and leaves paths whole.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home ? std::string(home) : std::string();
}

} // namespace

// Lowers the whole text first, then raises a letter only at the very start or right after white
// space, so "MAX plan" becomes "Max Plan".
QString AISettings::capitalised(const std::string& text) {
    QString out = QString::fromStdString(text).toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter()) c = c.toUpper();
        // Any character that is not a space ends the start of a word, digits included: in "5x" the
        // 5 clears the flag and the x stays small.
        start = c.isSpace();
    }
    return out;
}

QString AISettings::accountStatus(const ClaudeAccount& account, const std::string& home) {
    QString folder = QString::fromStdString(account.folder);
    // Only a whole leading folder counts: /home/ann2 is not under /home/ann.
    const QString h = QString::fromStdString(home);
    // With home /home/ann, the folder /home/ann/.claude becomes ~/.claude and /home/ann itself
    // becomes ~. The empty check matters: an empty home plus "/" would match every absolute path
    // and put a "~" before it.
    if (!h.isEmpty() && (folder == h || folder.startsWith(h + QLatin1Char('/'))))
        folder = QStringLiteral("~") + folder.mid(h.size());
    using K = ClaudeLimitsState::Kind;
    switch (account.state.kind) {
    case K::ok:
        // The plan is optional. With "max" the line reads "~/.claude · Max plan"; without one only
        // the folder shows.
        if (account.state.plan)
            return folder + QStringLiteral(" \u00b7 ") + capitalised(*account.state.plan) +
                   QStringLiteral(" plan");
        return folder;
    case K::expired:
        return folder + QStringLiteral(" \u00b7 sign-in renews next time you use Claude Code");
    case K::signedOut:
        return folder + QStringLiteral(" \u00b7 signed out: run claude and sign in again");
    case K::failed:
        return folder;
    }
    // Reached only by a value outside the cases above. Leaving out a default lets compilers that
    // check enum switches warn when a new kind is added.
    return folder;
}

// The order of the calls is the order of the sections on the page. The accounts section is created
// empty between Tools and Limits to hold its place, and must exist before any subscription that
// runs buildAccounts.
AISettings::AISettings(SettingsEnvironment& env, QWidget* parent) : SettingsForm(parent), m_env(env) {
    buildCard();
    buildTools();
    m_accounts = addSection(
        QStringLiteral("Claude accounts"),
        QStringLiteral("Each Claude Code sign-in on this computer gets its own column, including a "
                       "second account kept in another folder with CLAUDE_CONFIG_DIR."));
    buildLimits();
    finish();
    Prefs& prefs = env.prefs;
    // The delivered value is ignored and buildAccounts reads everything afresh, so one callback
    // serves settings of different types.
    auto rebuild = [this](const auto&) { buildAccounts(); };
    m_bag += prefs.hiddenClaudeAccounts.changes(rebuild);
    if (AIUsageService* ai = env.app.ai.get()) {
        m_bag += ai->claudeAccounts.changes(rebuild);
        m_bag += ai->checkedClaude.changes(rebuild);
    }
    // This sink does the first fill of the accounts section as well as the later ones; the
    // subscriptions above only need to follow changes.
    m_bag += prefs.aiTools.sink([this](const auto&) { buildAccounts(); });
    // Only changes count here, because showEvent already asks for limits when the page opens.
    m_bag += prefs.aiTools.changes([this](const auto&) { refresh(); });
}

void AISettings::buildCard() {
    Prefs& prefs = m_env.prefs;
    FormSection* s = addSection();
    s->addRow(HomeToggle::row(QStringLiteral("Show AI Limits on Home"), HomeWidget::ai, prefs, m_bag));
    auto* size = new QComboBox;
    size->setObjectName(QStringLiteral("aiSize"));
    // Each item carries its enum value as data, so the lookups below do not depend on the row
    // order.
    for (WidgetSize w : allCases<WidgetSize>())
        size->addItem(capitalised(std::string(rawValue(w))), int(w));
    QWidget* sizeRow = s->addRow(Form::row(QStringLiteral("Size"), size));
    // Serves both subscriptions below: the size comes from one setting, while the row is enabled
    // only as long as the card is among the Home widgets. The chosen size stays visible when the
    // row is disabled.
    auto show = [&prefs, size, sizeRow](const auto&) {
        const QSignalBlocker quiet(size);
        size->setCurrentIndex(size->findData(int(prefs.size(HomeWidget::ai))));
        const auto& w = prefs.widgets();
        sizeRow->setEnabled(std::find(w.begin(), w.end(), HomeWidget::ai) != w.end());
    };
    m_bag += prefs.widgetSizes.sink(show);
    m_bag += prefs.widgets.changes(show);
    // Qt emits activated only when the user picks an item, not when the code sets the index, so
    // showing a stored size never writes it back.
    connect(size, &QComboBox::activated, this,
            [&prefs, size](int i) { prefs.setSize(HomeWidget::ai, WidgetSize(size->itemData(i).toInt())); });
}

void AISettings::buildTools() {
    Prefs& prefs = m_env.prefs;
    FormSection* s = addSection(QStringLiteral("Tools"));
    // Both lookups run once, while the page is built, so the "Found" lines keep that answer for
    // the life of the page. They are only information: a tool that was not found can still be
    // switched on.
    const bool claude = !LogReader::claudeRoots().empty();
    const bool codex = LogReader::codexRoot().has_value();
    auto found = [](bool yes) {
        return yes ? QStringLiteral("Found on this computer") : QStringLiteral("Not found on this computer");
    };
    s->addRow(memberRow(QStringLiteral("Claude"), twoLines(QStringLiteral("Claude"), found(claude)),
                        prefs.aiTools, AITool::claude, m_bag));
    s->addRow(memberRow(QStringLiteral("Codex"), twoLines(QStringLiteral("Codex"), found(codex)),
                        prefs.aiTools, AITool::codex, m_bag));
}

// Starts from an empty section each time, so no row is left over from an earlier list. The section
// is hidden when Claude is not tracked, but its rows are still built.
void AISettings::buildAccounts() {
    Prefs& prefs = m_env.prefs;
    const auto& tools = prefs.aiTools();
    m_accounts->setVisible(std::find(tools.begin(), tools.end(), AITool::claude) != tools.end());
    m_accounts->clearRows();
    AIUsageService* ai = m_env.app.ai.get();
    const std::vector<ClaudeAccount> accounts = ai ? ai->claudeAccounts() : std::vector<ClaudeAccount>{};
    if (accounts.empty()) {
        // Separates "looked and found nothing" from "not looked yet". Without the service the flag
        // stays false, so the text remains "Looking…".
        const bool checked = ai && ai->checkedClaude();
        auto* text = Form::secondary(checked ? QStringLiteral("No Claude sign-in found on this computer.")
                                             : QStringLiteral("Looking\u2026"));
        text->setObjectName(QStringLiteral("accountsEmpty"));
        m_accounts->addRow(Form::row({text, nullptr}));
        return;
    }
    const std::string home = homeFolder();
    for (const ClaudeAccount& a : accounts) {
        // An id containing an @ is itself shown as the name; otherwise the account's label is
        // used.
        const QString name = QString::fromStdString(a.id.find('@') != std::string::npos ? a.id : a.label);
        auto* s = new ToggleSwitch(name);
        s->setObjectName(QStringLiteral("account-") + QString::fromStdString(a.id));
        const auto& hidden = prefs.hiddenClaudeAccounts();
        // The preference lists the hidden accounts, not the shown ones, so a newly found account
        // starts switched on. The state is set before the handler is connected, so building a row
        // writes nothing.
        s->setChecked(std::find(hidden.begin(), hidden.end(), a.id) == hidden.end());
        const std::string id = a.id;
        // The id is captured by copy because the handler runs long after the local account list is
        // gone.
        connect(s, &QAbstractButton::toggled, s, [&prefs, id](bool shown) {
            std::vector<std::string> next = prefs.hiddenClaudeAccounts();
            // Erasing first keeps an id from being listed twice. With {a, b} hidden, hiding a
            // gives {b, a} and showing a gives {b}. The result is assigned once, so subscribers do
            // not see the step in between.
            std::erase(next, id);
            if (!shown) next.push_back(id);
            prefs.hiddenClaudeAccounts = next;
        });
        m_accounts->addRow(Form::row({twoLines(name, accountStatus(a, home)), nullptr, s}));
    }
}

// These rows work like the tool rows, on another list setting; no subscription in this class asks
// for new limits when they change.
void AISettings::buildLimits() {
    Prefs& prefs = m_env.prefs;
    FormSection* s = addSection(
        QStringLiteral("Limits"),
        QStringLiteral(
            "Shows how much of each limit you\u2019ve used and when it resets, the same numbers as /usage in "
            "Claude Code. For Claude, Tessaryl asks Anthropic with the sign-in Claude Code keeps in its "
            "credentials file; it\u2019s only sent to Anthropic, and Tessaryl writes it back only when it "
            "renews an expiring sign-in. Codex\u2019s limits come from the logs in ~/.codex, so nothing is "
            "sent for those."));
    s->addRow(memberRow(QStringLiteral("5-hour limit"), Form::text(QStringLiteral("5-hour limit")),
                        prefs.aiLimits, AILimit::fiveHour, m_bag));
    s->addRow(memberRow(QStringLiteral("Weekly limit"), Form::text(QStringLiteral("Weekly limit")),
                        prefs.aiLimits, AILimit::weekly, m_bag));
}

void AISettings::refresh() {
    if (AIUsageService* ai = m_env.app.ai.get()) ai->refreshLimits(true);
}

// Qt also sends a show event when a minimised window is restored, so this can run many times in
// the life of one page.
void AISettings::showEvent(QShowEvent* e) {
    SettingsForm::showEvent(e);
    refresh();
}

} // namespace vanto
