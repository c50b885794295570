#pragma once

#include <QWidget>
#include <chrono>
#include <optional>
#include <vector>

#include "Core/AIUsage.h"
#include "Model/Shell/PrefsEnums.h"
#include "UI/Cards/ClaudeColumn.h"

namespace vanto {

class AIUsageService;

// The Codex column: the limits its logs last reported, or why there are none.
class CodexColumn : public QWidget {
    Q_OBJECT
public:
    using TimePoint = std::chrono::system_clock::time_point;

    CodexColumn(std::optional<CodexUsage> usage, std::vector<AILimit> show, AIUsageService& ai, TimePoint now,
                QWidget* parent = nullptr);

    // The message in place of the rows; none when the limits have a primary window.
    static std::optional<ColumnNote> note(const std::optional<CodexUsage>& usage);
    static std::vector<LimitLine> rows(const CodexLimits& limits, const std::vector<AILimit>& show);
    static QString trailing(const std::optional<CodexUsage>& usage);
};

} // namespace vanto
