/*
 * Checks where LogReader looks for Claude and Codex logs, and that AIUsageService::toolsFound()
 * and Prefs::probeMachine() agree with it. Each test builds folders under a fresh HOME and sets
 * CLAUDE_CONFIG_DIR or CODEX_HOME as needed. These variables are shared by the whole process, so
 * the fixture clears or restores them around every test.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "Model/Services/AIUsageService.h"
#include "Model/Services/LogReader.h"
#include "Model/Shell/Prefs.h"
#include "TestEnv.h"

using namespace vanto;
namespace fs = std::filesystem;

namespace {

// A fresh home folder with the environment pointed at it; the sandbox's own is put back after.
class LogReaderFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string, since the pointer from getenv may not outlive the setenv below.
        m_oldHome = std::getenv("HOME");
        home = test::makeTempDir("home");
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("CLAUDE_CONFIG_DIR");
        ::unsetenv("CODEX_HOME");
    }
    void TearDown() override {
        ::setenv("HOME", m_oldHome.c_str(), 1);
        ::unsetenv("CLAUDE_CONFIG_DIR");
        ::unsetenv("CODEX_HOME");
    }
    void mk(const std::string& rel) { fs::create_directories(fs::path(home) / rel); }
    std::string home;

private:
    std::string m_oldHome;
};

// Compared as text because path equality ignores doubled slashes, which would hide a badly joined
// folder.
std::vector<std::string> strings(const std::vector<fs::path>& v) {
    std::vector<std::string> out;
    for (const auto& p : v)
        out.push_back(p.string());
    return out;
}

} // namespace

TEST_F(LogReaderFolders, NothingInstalledFindsNothing) {
    mk(".claude");             // no projects inside
    mk(".claudette/projects"); // not a Claude folder name
    EXPECT_TRUE(LogReader::claudeRoots().empty());
    EXPECT_FALSE(LogReader::codexRoot());
    EXPECT_FALSE(AIUsageService::toolsFound());
    EXPECT_EQ(Prefs::probeMachine().claude, false);
}

TEST_F(LogReaderFolders, ClaudeCandidatesInOrderWithoutRepeats) {
    mk("a/projects");
    mk("b/projects");
    mk(".config/claude/projects");
    mk(".claude/projects");
    mk(".claude-work/projects");
    mk(".claude-alt/projects");
    // Empty pieces are skipped; the home .claude named through the variable keeps its written place.
    const std::string env = "," + home + "/a,," + home + "/b/," + home + "/./.claude," + home + "/missing";
    ::setenv("CLAUDE_CONFIG_DIR", env.c_str(), 1);
    // Pieces from the variable come first in their written order, then .config/claude, then the
    // .claude folders by name: alt before work, though work was created first. The slash after b
    // is not doubled, the missing folder is left out, and .claude appears once although two routes
    // lead to it.
    EXPECT_EQ(strings(LogReader::claudeRoots()),
              (std::vector<std::string>{home + "/a/projects", home + "/b/projects",
                                        home + "/./.claude/projects", home + "/.config/claude/projects",
                                        home + "/.claude-alt/projects", home + "/.claude-work/projects"}));
    EXPECT_TRUE(AIUsageService::toolsFound());
}

TEST_F(LogReaderFolders, AConfigPieceIsTakenAsWritten) {
    mk(" x/projects");
    ::setenv("CLAUDE_CONFIG_DIR", (home + "/ x").c_str(), 1);
    ASSERT_EQ(LogReader::claudeRoots().size(), 1u);
    EXPECT_EQ(LogReader::claudeRoots()[0].string(), home + "/ x/projects");
}

TEST_F(LogReaderFolders, CodexFromItsHomeVariableOrTheDefault) {
    mk(".codex/sessions");
    EXPECT_EQ(LogReader::codexRoot(), fs::path(home) / ".codex/sessions");
    EXPECT_TRUE(AIUsageService::toolsFound());
    mk("elsewhere");
    ::setenv("CODEX_HOME", (home + "/elsewhere").c_str(), 1);
    // The folder exists but has no sessions inside yet; creating that is what makes it count
    // below.
    EXPECT_FALSE(LogReader::codexRoot()) << "the default is not tried when the variable is set";
    mk("elsewhere/sessions");
    EXPECT_EQ(LogReader::codexRoot(), fs::path(home) / "elsewhere/sessions");
    EXPECT_TRUE(Prefs::probeMachine().codex);
}
