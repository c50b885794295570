/*
 * Builds the Codex column in the same form as the Claude one: a header, then a message or the
 * limit rows. note() lets the rows through only when the limits are there and have a primary
 * window, so the constructor can then read usage->limits without testing it again. The notes leave
 * the refresh flag off, so their messages carry no button.
 */
#include "UI/Cards/CodexColumn.h"

#include <QVBoxLayout>

#include "Core/UsageMath.h"
#include "UI/Cards/LimitRow.h"
#include "UI/Cards/ToolHeader.h"

namespace vanto {

namespace {
QColor codexColor() {
    return QColor::fromRgbF(0.4f, 0.75f, 0.95f);
}
} // namespace

std::optional<ColumnNote> CodexColumn::note(const std::optional<CodexUsage>& usage) {
    // The order of the tests matters: after this one and the two below, what remains is a recently
    // used Codex whose limits are absent or lack a primary window.
    if (usage && usage->limits && usage->limits->primary) return std::nullopt;
    if (!usage)
        return ColumnNote{QStringLiteral("Codex isn\u2019t on this computer"),
                          QStringLiteral("Turn it off in Settings.")};
    if (!usage->lastUsed)
        return ColumnNote{QStringLiteral("Not used this week"),
                          QStringLiteral("Limits show after your next Codex message.")};
    return ColumnNote{QStringLiteral("No limits yet"),
                      QStringLiteral("Codex reports them after your next message.")};
}

std::vector<LimitLine> CodexColumn::rows(const CodexLimits& limits, const std::vector<AILimit>& show) {
    std::vector<LimitLine> out;
    for (AILimit l : show) {
        const bool weekly = l == AILimit::weekly;
        // A window that codexWindow() does not find gives no row, so asking for two limits may
        // yield one. Anything in `show` other than weekly is treated as the 5-hour limit.
        if (auto w = UsageMath::codexWindow(limits, weekly))
            out.push_back({weekly ? QStringLiteral("Weekly limit") : QStringLiteral("5-hour limit"), *w});
    }
    return out;
}

QString CodexColumn::trailing(const std::optional<CodexUsage>& usage) {
    if (usage && usage->limits && usage->limits->plan) return ClaudeColumn::capitalized(*usage->limits->plan);
    return {};
}

CodexColumn::CodexColumn(std::optional<CodexUsage> usage, std::vector<AILimit> show, AIUsageService& ai,
                         TimePoint now, QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(new ToolHeader(QStringLiteral("Codex"), codexColor(), trailing(usage)));
    if (auto n = note(usage)) {
        v->addWidget(new ColumnMessage(*n, ai), 1);
        return;
    }
    for (const auto& line : rows(*usage->limits, show))
        v->addWidget(new LimitRow(line.title, line.window, codexColor(), now));
    v->addStretch(1);
}

} // namespace vanto
