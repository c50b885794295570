#pragma once

#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "Core/Published.h"
#include "UI/Settings/SettingsForm.h"

namespace vanto {

struct ClaudeAccount;
struct SettingsEnvironment;

// The settings page of the AI Limits card: on Home and how wide, which tools are tracked, which
// Claude Code sign-ins get a column and which limits show. Opening it, and every change of the
// tracked tools, asks for fresh limits.
class AISettings : public SettingsForm {
    Q_OBJECT
public:
    explicit AISettings(SettingsEnvironment& env, QWidget* parent = nullptr);

    // The list with the value in or out, always in the order of `order`.
    template <class T>
    static std::vector<T> member(const std::vector<T>& list, T value, bool on, const std::vector<T>& order) {
        std::vector<T> out;
        for (const T& v : order) {
            const bool in = v == value ? on : std::find(list.begin(), list.end(), v) != list.end();
            if (in) out.push_back(v);
        }
        return out;
    }
    // The account's folder with the home folder as "~", and what its state means.
    static QString accountStatus(const ClaudeAccount& account, const std::string& home);
    // Each word with a leading capital and the rest in lower case.
    static QString capitalised(const std::string& text);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildCard();
    void buildTools();
    void buildAccounts();
    void buildLimits();
    void refresh();

    SettingsEnvironment& m_env;
    FormSection* m_accounts = nullptr;
    SubscriptionBag m_bag;
};

} // namespace vanto
