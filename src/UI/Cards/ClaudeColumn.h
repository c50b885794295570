#pragma once

#include <QWidget>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Model/Services/ClaudeLimitsFetcher.h"
#include "Model/Shell/PrefsEnums.h"
#include "UI/Cards/ColumnMessage.h"

namespace vanto {

class AIUsageService;

// One limit row's title and window, before drawing.
struct LimitLine {
    QString title;
    RateWindow window;
    friend bool operator==(const LimitLine&, const LimitLine&) = default;
};

// The column of one Claude Code sign-in (or, before any is known, of Claude itself): its limits, or
// why there are none.
class ClaudeColumn : public QWidget {
    Q_OBJECT
public:
    using TimePoint = std::chrono::system_clock::time_point;

    ClaudeColumn(std::optional<ClaudeAccount> account, bool showLabel, std::vector<AILimit> show,
                 AIUsageService& ai, TimePoint now, QWidget* parent = nullptr);

    // The message in place of the rows; none for a good reading.
    static std::optional<ColumnNote> note(const std::optional<ClaudeAccount>& account, bool checked,
                                          const std::string& home);
    // The header's faint text: the account's label among several, else the plan.
    static QString trailing(const std::optional<ClaudeAccount>& account, bool showLabel);
    static std::vector<LimitLine> rows(const ClaudeLimits& limits, const std::vector<AILimit>& show);
    // " with CLAUDE_CONFIG_DIR=~/work/.claude-x", or empty for the usual folder.
    static QString folderHint(const std::string& folder, const std::string& home);
    // Each word's first letter in capitals, the rest in small letters: "max" gives "Max".
    static QString capitalized(const std::string& words);
};

} // namespace vanto
