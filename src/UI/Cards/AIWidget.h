#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Published.h"
#include "Model/Services/ClaudeLimitsFetcher.h"
#include "Model/Shell/PrefsEnums.h"
#include "UI/Controls/Card.h"

namespace vanto {

class AIUsageService;
class NotchContext;
class Prefs;

// The AI limits card: a column per tracked tool (one per Claude Code sign-in shown, one for Codex)
// with the limits the user picked. It reads the AI usage store while it is on screen.
class AIWidget : public Card {
    Q_OBJECT
public:
    struct Column {
        enum class Kind { claude, claudeChecking, codex };
        Kind kind;
        std::optional<ClaudeAccount> account; // for claude
        // "claude:" and the account's id, "claude" or "codex".
        std::string id() const;
        friend bool operator==(const Column&, const Column&) = default;
    };

    AIWidget(AIUsageService& ai, Prefs& prefs, NotchContext* context, QWidget* parent = nullptr);

    static std::vector<Column> columns(const std::vector<AITool>& tools,
                                       const std::vector<ClaudeAccount>& shown);
    // Nothing to show: no tool tracked or no limit picked.
    bool showsEmptyState() const { return m_emptyState; }
    std::size_t columnCount() const { return m_columnCount; }

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void rebuild();
    QWidget* buildEmpty();
    QWidget* buildColumns(const std::vector<Column>& list);

    AIUsageService& m_ai;
    Prefs& m_prefs;
    NotchContext* m_context;
    bool m_emptyState = false;
    std::size_t m_columnCount = 0;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
