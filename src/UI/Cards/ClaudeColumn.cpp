/*
 * Builds the column for one Claude account: a header, then either a message or a stack of limit
 * rows. The static functions work out the texts and rows without touching widgets, and the
 * constructor only lays the results out. note() is the gate between the two forms: it returns
 * nothing only when there is an account, which is what lets the constructor read the limits
 * afterwards. A built column is not updated here, so a new reading needs a new column.
 */
#include "UI/Cards/ClaudeColumn.h"

#include <QVBoxLayout>
#include <cstdlib>

#include "Model/Services/AIUsageService.h"
#include "UI/Cards/LimitRow.h"
#include "UI/Cards/ToolHeader.h"

namespace vanto {

namespace {
QColor claudeColor() {
    return QColor::fromRgbF(0.85f, 0.47f, 0.34f);
}
// Empty when HOME is unset, because a std::string must not be built from a null pointer.
// folderHint() then leaves the path unshortened.
std::string homeFolder() {
    const char* h = std::getenv("HOME");
    return h ? h : "";
}
} // namespace

QString ClaudeColumn::capitalized(const std::string& words) {
    QString s = QString::fromStdString(words).toLower();
    bool start = true;
    // A letter is raised only when no letter or digit stands before it, so "MAX 20x" gives "Max
    // 20x": the x follows a digit and stays small.
    for (QChar& c : s) {
        if (start && c.isLetter()) c = c.toUpper();
        start = !c.isLetterOrNumber();
    }
    return s;
}

QString ClaudeColumn::folderHint(const std::string& folder, const std::string& home) {
    const std::string usual = "/.claude";
    // Only the end of the path is compared, so the usual folder name counts under any parent. The
    // size check comes first because the subtraction below would wrap around for a shorter path.
    if (folder.size() >= usual.size() &&
        folder.compare(folder.size() - usual.size(), usual.size(), usual) == 0)
        return {};
    std::string shown = folder;
    // The slash belongs to the test: with home "/home/ann", "/home/ann/x" becomes "~/x" while
    // "/home/annex" stays whole.
    if (!home.empty() && (folder == home || folder.rfind(home + "/", 0) == 0))
        shown = "~" + folder.substr(home.size());
    return QStringLiteral(" with CLAUDE_CONFIG_DIR=") + QString::fromStdString(shown);
}

std::optional<ColumnNote> ClaudeColumn::note(const std::optional<ClaudeAccount>& account, bool checked,
                                             const std::string& home) {
    using Kind = ClaudeLimitsState::Kind;
    if (!account) {
        // An absent account means two things: nothing has been looked up yet, or the lookup found
        // no sign-in. Only the second offers the refresh button.
        if (!checked)
            return ColumnNote{QStringLiteral("Checking your limits\u2026"), QStringLiteral(" "), false};
        return ColumnNote{QStringLiteral("Not signed in"),
                          QStringLiteral("Sign in to Claude Code and your limits show up here."), true};
    }
    switch (account->state.kind) {
    case Kind::ok:
        return std::nullopt;
    case Kind::expired:
        return ColumnNote{
            QStringLiteral("Couldn\u2019t renew sign-in"),
            QStringLiteral("Tap Refresh to try now. Using Claude Code with this account also renews it."),
            true};
    case Kind::signedOut:
        return ColumnNote{QStringLiteral("Signed out"),
                          QStringLiteral("Run claude in a terminal") + folderHint(account->folder, home) +
                              QStringLiteral(" and sign in again."),
                          true};
    case Kind::failed:
        return ColumnNote{QStringLiteral("Couldn\u2019t reach Claude"), QStringLiteral("Trying again soon."),
                          true};
    }
    return std::nullopt;
}

QString ClaudeColumn::trailing(const std::optional<ClaudeAccount>& account, bool showLabel) {
    if (!account) return {};
    // Among several accounts the label wins over the plan, whatever state the account is in; the
    // plan appears only with a good reading.
    if (showLabel) return QString::fromStdString(account->label);
    const auto& s = account->state;
    if (s.kind == ClaudeLimitsState::Kind::ok && s.plan) return capitalized(*s.plan);
    return {};
}

std::vector<LimitLine> ClaudeColumn::rows(const ClaudeLimits& limits, const std::vector<AILimit>& show) {
    std::vector<LimitLine> out;
    // Rows follow the order of `show`, and a limit without a reading is left out, so the result
    // can be empty.
    for (AILimit l : show) {
        if (l == AILimit::fiveHour && limits.fiveHour)
            out.push_back({QStringLiteral("5-hour limit"), *limits.fiveHour});
        if (l != AILimit::weekly) continue;
        // Without an overall weekly limit, the first per-model one stands in.
        if (limits.weekly)
            out.push_back({QStringLiteral("Weekly limit"), *limits.weekly});
        else if (!limits.weeklyByModel.empty())
            out.push_back({QStringLiteral("Weekly limit"), limits.weeklyByModel.front().window});
    }
    return out;
}

ClaudeColumn::ClaudeColumn(std::optional<ClaudeAccount> account, bool showLabel, std::vector<AILimit> show,
                           AIUsageService& ai, TimePoint now, QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(new ToolHeader(QStringLiteral("Claude"), claudeColor(), trailing(account, showLabel)));
    // The message takes all the height left under the header. Returning here also guarantees that
    // `account` holds a value when the rows are built.
    if (auto n = note(account, ai.checkedClaude(), homeFolder())) {
        v->addWidget(new ColumnMessage(*n, ai), 1);
        return;
    }
    for (const auto& line : rows(account->state.limits, show))
        v->addWidget(new LimitRow(line.title, line.window, claudeColor(), now));
    v->addStretch(1);
}

} // namespace vanto
