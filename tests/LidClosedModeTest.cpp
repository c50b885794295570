/*
 * Tests the lid-closed part of KeepAwake, which masks the systemd sleep targets through sudo, and
 * LidClosedRule, which builds the sudoers rule that permits this without a password. The rule
 * text, the login name pattern and the shell quoting are checked first, partly with the real
 * visudo and shell. The administrator script then runs with recorders in place of its system
 * programs. The fixture tests use fake ports and follow the whole path: try sudo, ask, install the
 * rule through pkexec, try again, and later switch back. settings.flag records that sleep is
 * switched off, so that a later start can repair it.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Core/Log.h"
#include "Model/Services/KeepAwake.h"
#include "TestEnv.h"
#include "fakes/FakeCommandRunner.h"
#include "fakes/FakeConsentAlert.h"
#include "fakes/FakeKeepAwakeSettings.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakePowerAssertions.h"
#include "fakes/UnavailablePowerSources.h"

using namespace vanto;
using namespace vanto::test;

namespace {
const std::string kTargets =
    "sleep.target suspend.target hibernate.target hybrid-sleep.target suspend-then-hibernate.target";
const std::string kSleepOff = "/usr/bin/sudo -n /usr/bin/systemctl mask --runtime " + kTargets;
const std::string kSleepOn = "/usr/bin/sudo -n /usr/bin/systemctl unmask --runtime " + kTargets;
const std::string kFailure =
    "Couldn\u2019t keep it awake with the lid closed. It stays awake with the lid open.";

struct LidClosedFixture : ::testing::Test {
    FakeMainQueue queue;
    FakePowerAssertions assertions;
    FakeCommandRunner commands;
    FakeConsentAlert alert;
    FakeKeepAwakeSettings settings;
    std::string login = "alice";
    bool ruleInstalled = false; // what sudo -n finds
    int pkexecStatus = 0;
    std::vector<std::string> events;
    std::vector<std::string> existsAsked;
    UnavailablePowerSources noSources;
    KeepAwake awake{{queue, settings, assertions, commands, alert, noSources,
                     [this] { events.push_back("closeAll"); }, [this] { return login; },
                     [this](const std::string& p) {
                         existsAsked.push_back(p);
                         return ruleInstalled;
                     }}};

    void SetUp() override {
        settings.lidClosed = true;
        commands.respond = [this](const FakeCommandRunner::Call& c) -> std::optional<int> {
            events.push_back(c.program);
            if (c.program == "/usr/bin/sudo") return ruleInstalled ? 0 : 1;
            if (c.program == "/usr/bin/pkexec") {
                if (pkexecStatus == 0 && c.args.at(0) == "/bin/sh") ruleInstalled = true;
                return pkexecStatus;
            }
            return 127;
        };
    }
    std::vector<std::string> ran() const {
        std::vector<std::string> out;
        for (auto& c : commands.calls)
            out.push_back(c.program == "/usr/bin/pkexec" ? c.program + " " + c.args[0] : c.joined());
        return out;
    }
};
} // namespace

TEST(LidClosedRule, TheRuleAllowsExactlyTheTwoSwitchCommands) {
    EXPECT_EQ(LidClosedRule::ruleLine("alice"),
              "alice ALL=(root) NOPASSWD: /usr/bin/systemctl mask --runtime " + kTargets +
                  ", /usr/bin/systemctl unmask --runtime " + kTargets + "\n");
}

TEST(LidClosedRule, TheRulePassesTheRealSudoersCheck) {
    // scripts/setup installs sudo for its visudo.
    ASSERT_TRUE(std::filesystem::exists("/usr/sbin/visudo"));
    const std::string dir = makeTempDir("rule");
    for (const char* login : {"alice", "_svc", "bob.smith-2_x"}) {
        writeFile(dir + "/rule", LidClosedRule::ruleLine(login));
        const std::string cmd = "/usr/sbin/visudo -cqf " + dir + "/rule >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << login;
    }
}

TEST(LidClosedRule, OnlyPlainLoginNamesMayGoIntoTheRule) {
    for (const char* ok : {"alice", "_svc", "a", "bob.smith-2_x", "z9"})
        EXPECT_TRUE(LidClosedRule::isValidLoginName(ok)) << ok;
    for (const char* bad : {"", "Alice", "1abc", "-x", ".x", "a b", "a,b", "a=b", "o'neil", "a\"b", "a\\b",
                            "ALL", "a:b", "a\nb", "caf\xc3\xa9", "a#b", "%wheel", "a)b"})
        EXPECT_FALSE(LidClosedRule::isValidLoginName(bad)) << bad;
}

TEST(LidClosedRule, AQuotedWordReachesTheShellUnchanged) {
    const std::string dir = makeTempDir("quote");
    for (const std::string& word :
         std::vector<std::string>{"plain", "o'neil", "a b", "$(touch " + dir + "/x)", "`id`", "\\\"", "''"}) {
        const std::string out = dir + "/out";
        const std::string cmd = "printf %s " + LidClosedRule::shellQuote(word) + " > " + out;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << word;
        EXPECT_EQ(readFile(out), word);
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/x"));
}

namespace {
// Runs the administrator script as it stands, with the two system programs swapped for recorders.
struct ScriptRun {
    int status;
    std::string visudoArgs, checkedContent, installArgs;
    bool tempLeft;
};
ScriptRun runInstallScript(const std::string& login, int visudoStatus, int installStatus) {
    const std::string dir = makeTempDir("admin");
    writeFile(dir + "/visudo", "#!/bin/sh\necho \"$@\" > " + dir + "/visudo.args\ncat \"$2\" > " + dir +
                                   "/checked\nexit " + std::to_string(visudoStatus) + "\n");
    writeFile(dir + "/install", "#!/bin/sh\necho \"$@\" > " + dir + "/install.args\nexit " +
                                    std::to_string(installStatus) + "\n");
    std::filesystem::permissions(dir + "/visudo", std::filesystem::perms::owner_all);
    std::filesystem::permissions(dir + "/install", std::filesystem::perms::owner_all);
    std::string script = LidClosedRule::installScript(login);
    auto swap = [&](const std::string& from, const std::string& to) {
        auto at = script.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        script.replace(at, from.size(), to);
    };
    swap("/usr/sbin/visudo", dir + "/visudo");
    swap("/usr/bin/install", dir + "/install");
    writeFile(dir + "/script", script);
    const std::string tmp = makeTempDir("admintmp");
    const std::string cmd = "TMPDIR=" + tmp + " /bin/sh " + dir + "/script";
    const int raw = std::system(cmd.c_str());
    ScriptRun r{WEXITSTATUS(raw), {}, {}, {}, !std::filesystem::is_empty(tmp)};
    if (std::filesystem::exists(dir + "/visudo.args")) r.visudoArgs = readFile(dir + "/visudo.args");
    if (std::filesystem::exists(dir + "/checked")) r.checkedContent = readFile(dir + "/checked");
    if (std::filesystem::exists(dir + "/install.args")) r.installArgs = readFile(dir + "/install.args");
    return r;
}
} // namespace

TEST(LidClosedRule, TheAdministratorScriptChecksTheRuleBeforeInstallingIt) {
    ScriptRun ok = runInstallScript("alice", 0, 0);
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.visudoArgs.substr(0, 4), "-cf ");
    EXPECT_EQ(ok.checkedContent, LidClosedRule::ruleLine("alice"));
    const std::string tempFile = ok.visudoArgs.substr(4, ok.visudoArgs.size() - 5);
    EXPECT_EQ(ok.installArgs, "-m 0440 -o root -g root " + tempFile + " /etc/sudoers.d/vanto\n");
    EXPECT_FALSE(ok.tempLeft) << "the temporary file is removed";

    ScriptRun rejected = runInstallScript("alice", 1, 0);
    EXPECT_NE(rejected.status, 0);
    EXPECT_EQ(rejected.installArgs, "") << "nothing is installed after a failed check";
    EXPECT_FALSE(rejected.tempLeft);

    ScriptRun failedInstall = runInstallScript("alice", 0, 3);
    EXPECT_EQ(failedInstall.status, 3);
    EXPECT_FALSE(failedInstall.tempLeft);
}

TEST_F(LidClosedFixture, FirstUseAsksInstallsTheRuleAndSwitchesSleepOff) {
    awake.turnOn(60);
    EXPECT_EQ(ran(), (std::vector<std::string>{kSleepOff, "/usr/bin/pkexec /bin/sh", kSleepOff}));
    EXPECT_EQ(events.at(1), "closeAll") << "the panels close before the alert";
    EXPECT_EQ(alert.asked, 1);
    EXPECT_EQ(alert.message, "Keep your computer awake with the lid closed?");
    EXPECT_EQ(alert.buttons, "Continue|Cancel");
    EXPECT_NE(alert.informative.find("\n\nVanto asks once"), std::string::npos);
    EXPECT_EQ(commands.calls[1].args,
              (std::vector<std::string>{"/bin/sh", "-c", LidClosedRule::installScript("alice")}));
    EXPECT_TRUE(awake.lidClosedActive());
    EXPECT_TRUE(settings.flag);
    EXPECT_TRUE(settings.lidClosed);
    EXPECT_FALSE(awake.lastError->has_value());

    // With the rule in place there is no further prompt.
    awake.turnOff();
    EXPECT_EQ(commands.calls.back().joined(), kSleepOn);
    EXPECT_FALSE(awake.lidClosedActive());
    EXPECT_FALSE(settings.flag);
    awake.turnOn(60);
    EXPECT_EQ(alert.asked, 1);
    EXPECT_EQ(commands.calls.back().joined(), kSleepOff);
    EXPECT_TRUE(awake.lidClosedActive());
}

TEST_F(LidClosedFixture, RefusalOrAFailedInstallTurnsTheSettingOffAndKeepsItAwake) {
    struct Case {
        const char* what;
        bool answer;
        int pkexec;
        std::vector<std::string> expectRan;
    };
    const Case cases[] = {
        {"cancel in the alert", false, 0, {kSleepOff}},
        {"prompt cancelled", true, 126, {kSleepOff, "/usr/bin/pkexec /bin/sh"}},
        {"check or install failed", true, 1, {kSleepOff, "/usr/bin/pkexec /bin/sh"}},
        {"no prompt program", true, -1, {kSleepOff, "/usr/bin/pkexec /bin/sh", kSleepOff}},
    };
    for (const auto& c : cases) {
        commands.calls.clear();
        settings.lidClosed = true;
        awake.lastError = std::nullopt;
        alert.answer = c.answer;
        pkexecStatus = c.pkexec;
        if (c.pkexec < 0)
            commands.respond = [this](const FakeCommandRunner::Call& call) -> std::optional<int> {
                if (call.program == "/usr/bin/pkexec") return std::nullopt;
                return ruleInstalled ? 0 : 1;
            };
        awake.turnOn(30);
        EXPECT_EQ(ran(), c.expectRan) << c.what;
        EXPECT_FALSE(settings.lidClosed) << c.what;
        EXPECT_EQ(awake.lastError(), kFailure) << c.what;
        EXPECT_FALSE(awake.lidClosedActive()) << c.what;
        EXPECT_FALSE(settings.flag) << c.what;
        EXPECT_TRUE(awake.isOn()) << c.what;
        EXPECT_EQ(assertions.held.size(), 2u) << c.what;
        EXPECT_FALSE(ruleInstalled) << c.what;
    }
}

TEST_F(LidClosedFixture, ALoginNameOutsideThePatternIsRefusedWithoutAsking) {
    std::vector<std::string> logged;
    auto old = Log::setSink([&](const std::string& l) { logged.push_back(l); });
    login = "o'neil ALL=(ALL) NOPASSWD: ALL";
    awake.turnOn(30);
    Log::setSink(old);
    EXPECT_EQ(ran(), (std::vector<std::string>{kSleepOff}));
    EXPECT_EQ(alert.asked, 0);
    EXPECT_EQ(awake.lastError(), kFailure);
    EXPECT_FALSE(settings.lidClosed);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("login name"), std::string::npos);
    EXPECT_EQ(logged[0].find("neil"), std::string::npos) << "the name itself stays out of the log";
}

TEST_F(LidClosedFixture, SwitchingBackKeepsTheStateUntilItSucceeds) {
    ruleInstalled = true;
    awake.turnOn(0);
    ASSERT_TRUE(awake.lidClosedActive());

    ruleInstalled = false; // the rule was removed by hand
    awake.turnOff();
    EXPECT_EQ(commands.calls.back().joined(), kSleepOn);
    EXPECT_FALSE(awake.isOn());
    EXPECT_TRUE(awake.lidClosedActive());
    EXPECT_TRUE(settings.flag);

    awake.cleanup(); // quitting cannot switch it back either
    EXPECT_TRUE(settings.flag) << "kept for the repair at the next start";

    ruleInstalled = true;
    settings.lidClosed = false;
    awake.turnOn(10); // without the setting, a leftover is switched back
    EXPECT_EQ(commands.calls.back().joined(), kSleepOn);
    EXPECT_FALSE(awake.lidClosedActive());
    EXPECT_FALSE(settings.flag);
}

TEST_F(LidClosedFixture, QuittingWhileActiveSwitchesSleepBackOn) {
    ruleInstalled = true;
    awake.turnOn(0);
    awake.cleanup();
    EXPECT_EQ(commands.calls.back().joined(), kSleepOn);
    EXPECT_FALSE(settings.flag);
    EXPECT_TRUE(assertions.held.empty());
}

TEST_F(LidClosedFixture, TheNextStartRepairsALeftover) {
    awake.start();
    EXPECT_TRUE(commands.calls.empty()) << "nothing to repair";

    settings.flag = true;
    awake.start(); // still failing: the flag stays for another try
    EXPECT_EQ(ran(), (std::vector<std::string>{kSleepOn}));
    EXPECT_TRUE(settings.flag);
    ruleInstalled = true;
    awake.start();
    EXPECT_EQ(commands.calls.back().joined(), kSleepOn);
    EXPECT_FALSE(settings.flag);
}

TEST_F(LidClosedFixture, RefreshFollowsTheSettingOnlyWhileOn) {
    ruleInstalled = true;
    settings.lidClosed = false;
    awake.turnOn(0);
    settings.lidClosed = true;
    awake.refresh();
    EXPECT_TRUE(awake.lidClosedActive());
    settings.lidClosed = false;
    awake.refresh();
    EXPECT_FALSE(awake.lidClosedActive());

    awake.turnOff();
    commands.calls.clear();
    settings.lidClosed = true;
    awake.refresh();
    EXPECT_TRUE(commands.calls.empty()) << "sleep is never switched off while keep-awake is off";
}

TEST_F(LidClosedFixture, RemovingTheRuleSwitchesBackFirstThenRemovesTheFile) {
    ruleInstalled = true;
    awake.turnOn(0);
    EXPECT_TRUE(awake.hasRule());
    EXPECT_EQ(existsAsked.back(), "/etc/sudoers.d/vanto");
    commands.calls.clear();
    pkexecStatus = 126; // the prompt is cancelled: the file stays
    awake.removeRule();
    ASSERT_EQ(commands.calls.size(), 2u);
    EXPECT_EQ(commands.calls[0].joined(), kSleepOn);
    EXPECT_EQ(commands.calls[1].joined(), "/usr/bin/pkexec /bin/rm -f /etc/sudoers.d/vanto");
    EXPECT_FALSE(awake.lidClosedActive());
    EXPECT_FALSE(settings.flag);
    EXPECT_FALSE(settings.lidClosed);
    EXPECT_TRUE(awake.hasRule());
    EXPECT_TRUE(awake.isOn()) << "keep-awake itself goes on";
}
