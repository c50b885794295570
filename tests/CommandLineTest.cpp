/*
 * Passes hand-written argument lists to the functions of CommandLine and compares the answers, so
 * no program has to start. The list includes the program path as its first entry. The snapshot
 * search looks at that entry too, while the info options and the forwarded URLs are taken only
 * from what follows it.
 */
#include <gtest/gtest.h>

#include "Core/CommandLine.h"

using namespace vanto;
using Args = std::vector<std::string>;

TEST(CommandLine, SnapshotFolder) {
    // The word after the first --snapshots is the folder whatever it looks like, even another
    // option or an empty text. Only when nothing follows does the name fall back to "snapshots".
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

TEST(CommandLine, HelpAndVersionAreAnsweredWithoutStarting) {
    const std::string usage = *CommandLine::infoText({"vanto", "--help"}, "1.2");
    EXPECT_EQ(usage.rfind("Usage: vanto", 0), 0u);
    for (const char* host : {"open", "toggle", "close", "shelf", "ai", "awake", "task", "timer", "settings", "demo"})
        EXPECT_NE(usage.find(std::string("vanto://") + host), std::string::npos) << host;
    // The first of the info options decides: --version before --help gives the version line, the
    // other order gives the usage text.
    struct Case {
        Args args;
        std::optional<std::string> text;
    } cases[] = {
        {{"vanto"}, std::nullopt},
        {{"vanto", "vanto://open"}, std::nullopt},
        {{"vanto", "--version"}, "Tessaryl 1.2\n"},
        {{"vanto", "-h"}, usage},
        {{"vanto", "--version", "--help"}, "Tessaryl 1.2\n"},
        {{"vanto", "--help", "--version"}, usage},
        {{"--version"}, std::nullopt}, // the program path is no option
    };
    for (const auto& c : cases) EXPECT_EQ(CommandLine::infoText(c.args, "1.2"), c.text) << c.args.size();
}

TEST(CommandLine, ALaterCopyForwardsItsURLsOrAReopen) {
    EXPECT_EQ(CommandLine::forwardedMessages({"vanto"}), Args{"reopen"});
    // Neither another scheme nor a bare "vanto:" counts as a URL to forward, and with none left
    // the answer is a single reopen.
    EXPECT_EQ(CommandLine::forwardedMessages({"vanto", "--x", "http://a", "vanto:"}), Args{"reopen"});
    EXPECT_EQ(CommandLine::forwardedMessages({"vanto://open", "a"}), Args{"reopen"}) << "not the program path";
    // The scheme matches in either case, but the URL is passed on as typed. Order is kept and "x"
    // is dropped.
    EXPECT_EQ(CommandLine::forwardedMessages({"vanto", "vanto://open?tab=shelf", "x", "VANTO://toggle"}),
              (Args{"url vanto://open?tab=shelf", "url VANTO://toggle"}));
}
