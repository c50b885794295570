#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "Linux/LoginItemAutostart.h"
#include "TestEnv.h"

using namespace vanto;

namespace {
int runShell(const std::string& command) {
    const int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
// One word for the shell, whatever the text holds.
std::string shellWord(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
} // namespace

// The installed entry names the installed program, quoted so that an odd prefix still starts it,
// and registers the vanto: links; it passes the desktop's own validator. (No backslash in the
// prefix: CMake itself cannot install below one.)
TEST(DesktopEntry, InstalledEntryStartsTheInstalledProgramFromAnOddPrefix) {
    const std::string prefix = test::makeTempDir("install") + "/My Apps/it's \"odd\" $HOME 100%";
    const int rc = runShell("cmake --install " + shellWord(VANTO_BINARY_DIR) +
                            " --component desktop-entry --prefix " + shellWord(prefix) + " >/dev/null");
    ASSERT_EQ(rc, 0);
    const std::string entry = prefix + "/share/applications/vanto.desktop";
    ASSERT_TRUE(std::filesystem::exists(entry));
    const std::string text = test::readFile(entry);
    const std::string exec = "\nExec=" + LoginItemAutostart::execArgument(prefix + "/bin/vanto") + " %u\n";
    EXPECT_NE(text.find(exec), std::string::npos) << text;
    EXPECT_NE(text.find("\nMimeType=x-scheme-handler/vanto;\n"), std::string::npos);
    EXPECT_NE(text.find("\nName=Tessaryl\n"), std::string::npos);
    EXPECT_EQ(runShell("desktop-file-validate " + shellWord(entry)), 0);
}
