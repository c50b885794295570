/*
 * Shows AI usage as a row of columns, or a prompt leading to the settings when no tool or no limit
 * is picked. A change in the service's accounts, check state or Codex data, or in the related
 * preferences, leads to rebuild(), which reads the current values afresh, has columns() turn them
 * into a list and replaces the whole content. Show and hide events start and stop the service's
 * watching.
 */
#include "UI/Cards/AIWidget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "Model/Services/AIUsageService.h"
#include "Model/Shell/Prefs.h"
#include "UI/Cards/ClaudeColumn.h"
#include "UI/Cards/CodexColumn.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/LineText.h"
#include "UI/Controls/Paint.h"
#include "UI/Controls/Palette.h"
#include "UI/Controls/PillButton.h"
#include "UI/Controls/SymbolView.h"
#include "UI/Notch/NotchContext.h"

namespace vanto {

namespace {
// The faint line between two columns.
class ColumnRule : public QWidget {
public:
    ColumnRule() {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Paint::white(0.08)); }
};
} // namespace

// An account with id "a1" gives "claude:a1"; the colon keeps even a missing account's id apart
// from the checking column's "claude".
std::string AIWidget::Column::id() const {
    switch (kind) {
    case Kind::claude:
        return "claude:" + (account ? account->id : std::string());
    case Kind::claudeChecking:
        return "claude";
    case Kind::codex:
        return "codex";
    }
    return {};
}

// Columns follow the order of the tools, and accounts keep their order within Claude's place.
// Claude then Codex with two shown accounts gives three columns; with none shown, a checking
// column holds Claude's place, giving two.
std::vector<AIWidget::Column> AIWidget::columns(const std::vector<AITool>& tools,
                                                const std::vector<ClaudeAccount>& shown) {
    std::vector<Column> out;
    for (AITool t : tools) {
        if (t == AITool::codex) {
            out.push_back({Column::Kind::codex, std::nullopt});
            continue;
        }
        if (shown.empty()) out.push_back({Column::Kind::claudeChecking, std::nullopt});
        for (const auto& a : shown)
            out.push_back({Column::Kind::claude, a});
    }
    return out;
}

AIWidget::AIWidget(AIUsageService& ai, Prefs& prefs, NotchContext* context, QWidget* parent)
    : Card(nullptr, parent), m_ai(ai), m_prefs(prefs), m_context(context) {
    // The generic parameter lets one handler serve values of different types; the value is ignored
    // because rebuild() reads everything again.
    auto changed = [this](const auto&) { rebuild(); };
    m_subscriptions += ai.claudeAccounts.changes(changed);
    m_subscriptions += ai.checkedClaude.changes(changed);
    m_subscriptions += ai.codex.changes(changed);
    m_subscriptions += prefs.aiTools.changes(changed);
    m_subscriptions += prefs.aiLimits.changes(changed);
    m_subscriptions += prefs.hiddenClaudeAccounts.changes(changed);
    rebuild();
}

void AIWidget::showEvent(QShowEvent* e) {
    Card::showEvent(e);
    m_ai.startWatching();
}

void AIWidget::hideEvent(QHideEvent* e) {
    m_ai.stopWatching();
    Card::hideEvent(e);
}

QWidget* AIWidget::buildEmpty() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(
        new SymbolView("sparkles", 18, Paint::qcolor(Palette::dim()), Qt::AlignLeft | Qt::AlignVCenter));
    v->addStretch(1);
    v->addWidget(
        new LineText(QStringLiteral("Pick what to show"), Fonts::text(12.5, QFont::DemiBold), Qt::white));
    // Copied to a local so that the click handler holds the context pointer and not this widget;
    // with a null context a click does nothing.
    NotchContext* context = m_context;
    v->addWidget(new PillButton(QStringLiteral("Settings"), std::nullopt, Color::white(),
                                [context] {
                                    if (context)
                                        NotchContext::run(context->actions.showSettings, std::string("ai"));
                                }),
                 0, Qt::AlignLeft);
    return w;
}

QWidget* AIWidget::buildColumns(const std::vector<Column>& list) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    // Read once, so that all columns of a build measure against the same moment.
    const auto now = m_context ? m_context->now() : std::chrono::system_clock::now();
    // Counted before any column is made, since each Claude column is told whether there are
    // several accounts. Checking columns don't count.
    std::size_t accounts = 0;
    for (const auto& c : list)
        accounts += c.kind == Column::Kind::claude;
    const auto show = m_prefs.aiLimits();
    bool first = true;
    for (const auto& c : list) {
        // A rule goes before each column but the first: three columns get two rules.
        if (!first) row->addWidget(new ColumnRule);
        first = false;
        QWidget* column = nullptr;
        if (c.kind == Column::Kind::codex)
            column = new CodexColumn(m_ai.codex(), show, m_ai, now);
        else
            column = new ClaudeColumn(c.account, accounts > 1, show, m_ai, now);
        // Equal stretch shares out the width that the fixed one-pixel rules and the spacing leave.
        row->addWidget(column, 1);
    }
    return w;
}

void AIWidget::rebuild() {
    const auto& tools = m_prefs.aiTools();
    m_emptyState = tools.empty() || m_prefs.aiLimits().empty();
    const auto list = m_emptyState ? std::vector<Column>{} : columns(tools, m_ai.shownClaudeAccounts());
    // Rules are not counted, and the empty state gives 0.
    m_columnCount = list.size();
    // A view may be handling a click on the old content (the refresh button): it goes afterwards.
    setContent(m_emptyState ? buildEmpty() : buildColumns(list), true);
}

} // namespace vanto
