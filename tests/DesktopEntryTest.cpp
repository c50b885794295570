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

// A plain prefix needs no quotes, and gets none: xdg-open outside a known desktop keeps quotes
// literally. The desktop's own xdg-open, with the installed entry as the handler of vanto: links,
// starts the installed program with the link; the entry names the installed icon.
TEST(DesktopEntry, XdgOpenStartsTheInstalledProgramWithTheLink) {
    const std::string root = test::makeTempDir("xdg");
    const std::string prefix = root + "/usr";
    ASSERT_EQ(runShell("cmake --install " + shellWord(VANTO_BINARY_DIR) + " --component desktop-entry --prefix " +
                       shellWord(prefix) + " >/dev/null"),
              0);
    const std::string text = test::readFile(prefix + "/share/applications/vanto.desktop");
    EXPECT_NE(text.find("\nExec=" + prefix + "/bin/vanto %u\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=vanto\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(prefix + "/share/icons/hicolor/scalable/apps/vanto.svg"));

    // In place of the program, one that writes down what it was started with.
    const std::string got = root + "/started-with";
    std::filesystem::create_directories(prefix + "/bin");
    test::writeFile(prefix + "/bin/vanto", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + shellWord(got) + "\n");
    std::filesystem::permissions(prefix + "/bin/vanto", std::filesystem::perms::owner_all);
    // The handler is found as installed: through the cache the install made of the entries' types.
    std::filesystem::create_directories(root + "/config");
    const std::string env = "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID "
                            "-u BROWSER XDG_CONFIG_HOME=" + shellWord(root + "/config") +
                            " XDG_DATA_HOME=" + shellWord(root + "/data") + " XDG_DATA_DIRS=" + shellWord(prefix + "/share") +
                            // xdg-open asks the desktop's handlers only where there is a display.
                            " DISPLAY=\"${DISPLAY:-:0}\"";
    EXPECT_EQ(runShell(env + " xdg-open 'vanto://open?tab=shelf' >/dev/null 2>&1"), 0);
    EXPECT_EQ(test::readFile(got), "vanto://open?tab=shelf\n");
}

// Installed without debugging information, which is most of a build's size.
TEST(DesktopEntry, TheProgramsAreInstalledStripped) {
    const std::string prefix = test::makeTempDir("full") + "/usr";
    ASSERT_EQ(runShell("cmake --install " + shellWord(VANTO_BINARY_DIR) + " --prefix " + shellWord(prefix) + " >/dev/null"), 0);
    for (const char* program : {"vanto", "vanto-media-adapter"}) {
        const std::string path = prefix + "/bin/" + program;
        ASSERT_TRUE(std::filesystem::exists(path)) << program;
        EXPECT_NE(runShell("readelf -S " + shellWord(path) + " | grep -q debug_info"), 0) << program << " has debug info";
    }
}
