#include "Model/Services/LidClosedRule.h"

#include "Ports/CommandRunner.h"

namespace vanto {

namespace LidClosedRule {

std::vector<std::string> sleepTargets() {
    return {"sleep.target", "suspend.target", "hibernate.target", "hybrid-sleep.target",
            "suspend-then-hibernate.target"};
}

std::vector<std::string> switchArguments(bool sleepOff) {
    std::vector<std::string> args{"-n", systemctl, sleepOff ? "mask" : "unmask", "--runtime"};
    for (auto& t : sleepTargets())
        args.push_back(t);
    return args;
}

bool isValidLoginName(const std::string& name) {
    if (name.empty()) return false;
    auto lowerOr = [](char c, bool digitsToo) {
        return (c >= 'a' && c <= 'z') || c == '_' ||
               (digitsToo && ((c >= '0' && c <= '9') || c == '.' || c == '-'));
    };
    if (!lowerOr(name[0], false)) return false;
    for (char c : name)
        if (!lowerOr(c, true)) return false;
    return true;
}

namespace {
std::string commandLine(const char* verb) {
    // Appended rather than added: g++ 12 wrongly sees the sum of strings overflow here.
    std::string s(systemctl);
    s.append(" ").append(verb).append(" --runtime");
    for (auto& t : sleepTargets())
        s += " " + t;
    return s;
}
} // namespace

std::string ruleLine(const std::string& loginName) {
    return loginName + " ALL=(root) NOPASSWD: " + commandLine("mask") + ", " + commandLine("unmask") + "\n";
}

std::string shellQuote(const std::string& word) {
    std::string out = "'";
    for (char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string installScript(const std::string& loginName) {
    std::string rule = ruleLine("");
    rule.pop_back(); // the newline comes from the format below
    // The login name is the only outside text, and it enters as one quoted word.
    return "t=$(/bin/mktemp) || exit 1\n"
           "printf '%s" +
           rule + "\\n' " + shellQuote(loginName) +
           " > \"$t\" && "
           "/usr/sbin/visudo -cf \"$t\" && "
           "/usr/bin/install -m 0440 -o root -g root \"$t\" " +
           sudoersPath +
           "\n"
           "s=$?\n"
           "/bin/rm -f \"$t\"\n"
           "exit $s\n";
}

} // namespace LidClosedRule

bool SleepSwitch::set(bool sleepOff) {
    auto status = m_runner.run(LidClosedRule::sudo, LidClosedRule::switchArguments(sleepOff));
    return status && *status == 0;
}

AdminShell::Result AdminShell::installRule(const std::string& loginName) {
    return run({"/bin/sh", "-c", LidClosedRule::installScript(loginName)});
}

AdminShell::Result AdminShell::removeRule() {
    return run({"/bin/rm", "-f", LidClosedRule::sudoersPath});
}

AdminShell::Result AdminShell::run(const std::vector<std::string>& args) {
    auto status = m_runner.run(LidClosedRule::pkexec, args);
    if (!status) return Result::unavailable;
    return *status == 0 ? Result::done : Result::failed;
}

} // namespace vanto
