#include <gtest/gtest.h>

#include "Core/CommandLine.h"

using namespace vanto;
using Args = std::vector<std::string>;

TEST(CommandLine, SnapshotFolder) {
    struct Case {
        Args args;
        std::optional<std::string> folder;
    } cases[] = {
        {{"vanto"}, std::nullopt},
        {{"vanto", "--snapshots"}, "snapshots"},
        {{"vanto", "--snapshots", "out/dir"}, "out/dir"},
        {{"vanto", "--snapshots", "--verbose"}, "--verbose"},
        {{"vanto", "--snapshots", "--snapshots", "b"}, "--snapshots"},
        {{"vanto", "-x", "--snapshots", ""}, ""},
        {{"vanto", "--Snapshots", "a"}, std::nullopt},
        {{"--snapshots"}, "snapshots"}, // the program path is searched too
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandLine::snapshotFolder(c.args), c.folder) << c.args.size();
}

TEST(CommandLine, ALaterCopyForwardsItsURLsOrAReopen) {
    EXPECT_EQ(CommandLine::forwardedMessages({"vanto"}), Args{"reopen"});
    EXPECT_EQ(CommandLine::forwardedMessages({"vanto", "--x", "http://a", "vanto:"}), Args{"reopen"});
    EXPECT_EQ(CommandLine::forwardedMessages({"vanto://open", "a"}), Args{"reopen"}) << "not the program path";
    EXPECT_EQ(CommandLine::forwardedMessages({"vanto", "vanto://open?tab=shelf", "x", "VANTO://toggle"}),
              (Args{"url vanto://open?tab=shelf", "url VANTO://toggle"}));
}
