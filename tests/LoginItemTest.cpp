/*
 * Checks the autostart file behind launch at login: its place and content, the quoting of the
 * program path, and two ways of failing. The failure tests change process-wide state (a file size
 * limit, a signal handler, XDG_CONFIG_HOME) and put it back before their checks.
 */
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <gtest/gtest.h>

#include "Core/Log.h"
#include "Linux/LoginItemAutostart.h"
#include "Model/Shell/LaunchAtLogin.h"
#include "TestEnv.h"

using namespace vanto;

TEST(LoginItem, AutostartFileComesAndGoesWithItsProgramQuoted) {
    LoginItemAutostart item("/opt/My Apps/vanto");
    EXPECT_FALSE(item.isRegistered());
    LaunchAtLogin::set(item, true);
    ASSERT_TRUE(item.isRegistered());
    const std::string text = test::readFile(item.path());
    // The newlines on both sides make this match a whole line, not part of another entry.
    EXPECT_NE(text.find("\nExec=\"/opt/My Apps/vanto\"\n"), std::string::npos) << text;
    EXPECT_EQ(std::filesystem::path(item.path()).parent_path(),
              test::sandboxRoot() + "/home/.config/autostart");
    LaunchAtLogin::set(item, false);
    EXPECT_FALSE(item.isRegistered());
    LaunchAtLogin::set(item, false); // already off: fine
}

// Two layers of escaping add up: a quote or dollar sign gets a backslash for the quoted argument,
// and that backslash is doubled for the file's string value. One backslash in the path therefore
// becomes four. A percent sign is doubled but needs no quotes.
TEST(LoginItem, ExecArgumentsFollowTheDesktopEntryRules) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"/usr/bin/vanto", "/usr/bin/vanto"},
                 {"/a b/vanto", R"("/a b/vanto")"},
                 {"/a/100%/vanto", "/a/100%%/vanto"},
                 {R"(/a "q"/v)", R"("/a \\"q\\"/v")"},
                 {"/a$b/v", R"("/a\\$b/v")"},
                 {R"(/a\b/v)", R"("/a\\\\b/v")"},
                 {"", R"("")"}};
    for (const auto& c : cases)
        EXPECT_EQ(LoginItemAutostart::execArgument(c.in), c.out) << c.in;
}

TEST(LoginItem, AWriteThatFailsAtCloseIsAFailureAndLeavesNoFile) {
    LoginItemAutostart item("/usr/bin/vanto");
    std::string error;
    // Files of this process may hold no more than a few bytes, as a nearly full disk would.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error instead; the handler returns only after the limit is lifted.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    tiny.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    const bool ok = item.setRegistered(true, error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(item.isRegistered()) << "a cut-short file is not put in place";
    EXPECT_FALSE(std::filesystem::exists(item.path() + ".tmp"));
}

TEST(LoginItem, AFailureIsLoggedAndNothingElse) {
    // A file where the autostart folder should be makes the folder impossible.
    test::writeFile(test::sandboxRoot() + "/blocked/autostart", "x");
    ::setenv("XDG_CONFIG_HOME", (test::sandboxRoot() + "/blocked").c_str(), 1);
    LoginItemAutostart item("/usr/bin/vanto");
    std::vector<std::string> lines;
    auto old = Log::setSink([&](const std::string& l) { lines.push_back(l); });
    LaunchAtLogin::set(item, true);
    Log::setSink(old);
    ::setenv("XDG_CONFIG_HOME", (test::sandboxRoot() + "/home/.config").c_str(), 1);
    ASSERT_EQ(lines.size(), 1u);
    // rfind at position 0 tests for a prefix; the reason that follows is left open.
    EXPECT_EQ(lines[0].rfind("Tessaryl: launch at login on failed: ", 0), 0u) << lines[0];
}
