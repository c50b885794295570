/*
 * Runs real shell commands through CommandRunnerProcess and checks the status and the arguments
 * that arrive.
 */
#include <gtest/gtest.h>

#include "Linux/CommandRunnerProcess.h"
#include "TestEnv.h"

using namespace vanto;

TEST(CommandRunnerProcess, GivesTheExitStatusOrNothingWhenTheProgramCannotStart) {
    CommandRunnerProcess r;
    EXPECT_EQ(r.run("/bin/sh", {"-c", "exit 0"}), 0);
    EXPECT_EQ(r.run("/bin/sh", {"-c", "echo noise; echo more >&2; exit 3"}), 3);
    EXPECT_EQ(r.run("/nonexistent/program", {}), std::nullopt);
    // The shell kills itself, so it has no exit code of its own. A value must still come back,
    // because nullopt means the program never started.
    const auto killed = r.run("/bin/sh", {"-c", "kill -9 $$"});
    ASSERT_TRUE(killed.has_value());
    EXPECT_NE(*killed, 0) << "a killed program is no success";
}

TEST(CommandRunnerProcess, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
    CommandRunnerProcess r;
    const std::string out = test::makeTempDir("args") + "/out";
    // After -c and its script, sh takes the next argument as $0, here the output file; the last
    // three become "$@".
    EXPECT_EQ(r.run("/bin/sh", {"-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "$(id)", "'"}), 0);
    EXPECT_EQ(test::readFile(out), "a b|$(id)|'|");
}
