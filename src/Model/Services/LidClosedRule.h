#pragma once

#include <string>
#include <vector>

namespace vanto {

class CommandRunner;

// The pieces of lid-closed mode that talk to the system: the system-wide sleep switch that a
// sudoers rule allows without a password, and the one administrator step that installs the rule.
namespace LidClosedRule {

inline constexpr const char* sudoersPath = "/etc/sudoers.d/vanto";
inline constexpr const char* sudo = "/usr/bin/sudo";
inline constexpr const char* systemctl = "/usr/bin/systemctl";
inline constexpr const char* pkexec = "/usr/bin/pkexec";
// Every target that would put the machine to sleep.
std::vector<std::string> sleepTargets();

// The argument list of sudo that switches system sleep off (true) or back on (false).
std::vector<std::string> switchArguments(bool sleepOff);
// Whether a login name may go into a sudoers rule: a name with spaces, commas, "=" or quotes
// would change what the rule grants.
bool isValidLoginName(const std::string& name);
// The rule line, newline included, that allows exactly the two switch commands.
std::string ruleLine(const std::string& loginName);
// The word as one single-quoted shell word.
std::string shellQuote(const std::string& word);
// The shell text run as the administrator: write the rule into a private temporary file, check it
// with visudo, install it only when the check passed, remove the temporary file in every case.
std::string installScript(const std::string& loginName);

} // namespace LidClosedRule

// The system-wide sleep switch: runs sudo without asking, which fails at once without the rule.
class SleepSwitch {
public:
    explicit SleepSwitch(CommandRunner& runner) : m_runner(runner) {}
    // True when the switch ran and exited with status 0.
    bool set(bool sleepOff);

private:
    CommandRunner& m_runner;
};

// The administrator step through the desktop's authentication prompt.
class AdminShell {
public:
    enum class Result { done, failed, unavailable };
    explicit AdminShell(CommandRunner& runner) : m_runner(runner) {}
    // Runs the install script for the login name; failed also covers a cancelled prompt.
    Result installRule(const std::string& loginName);
    // Removes the rule file; a missing file is no failure.
    Result removeRule();

private:
    Result run(const std::vector<std::string>& args);
    CommandRunner& m_runner;
};

} // namespace vanto
