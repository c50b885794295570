/*
 * Checks how a sound name becomes a file in the theme folders and how that file reaches the player
 * program. Temporary folders and a small script stand in for the theme and the player, except in
 * the last test, which uses the installed ones.
 */
#include <QElapsedTimer>
#include <QThread>
#include <filesystem>
#include <gtest/gtest.h>

#include "Linux/SystemSoundPaplay.h"
#include "TestEnv.h"

using namespace vanto;

TEST(SystemSoundPaplay, FindsTheThemeSoundForANameInTheFirstFolderThatHasIt) {
    const std::string a = test::makeTempDir("sounds"), b = test::makeTempDir("sounds");
    // Folder a stays empty for now, so the search has to go on to b.
    test::writeFile(b + "/freedesktop/stereo/complete.oga", "x");
    test::writeFile(b + "/freedesktop/stereo/bell.wav", "x");
    test::writeFile(b + "/freedesktop/stereo/secret.oga", "x");
    SystemSoundPaplay s({a, b}, "/bin/true");
    EXPECT_EQ(s.fileFor("Glass"), b + "/freedesktop/stereo/complete.oga");
    EXPECT_EQ(s.fileFor("bell"), b + "/freedesktop/stereo/bell.wav");
    EXPECT_TRUE(s.canPlay("Glass"));
    // secret.oga does exist, so the names with a slash fail for their form, not for a missing
    // file.
    for (const char* none : {"Ping", "", "../stereo/secret", "stereo/secret", ".hidden"})
        EXPECT_FALSE(s.canPlay(none)) << none;

    // The same object finds the new file, so lookups are not remembered, and the earlier folder
    // wins although its extension differs.
    test::writeFile(a + "/freedesktop/stereo/complete.ogg", "x");
    EXPECT_EQ(s.fileFor("Glass"), a + "/freedesktop/stereo/complete.ogg");

    SystemSoundPaplay noPlayer({b}, "");
    EXPECT_FALSE(noPlayer.canPlay("Glass"));
    noPlayer.play("Glass"); // silent, no failure
}

TEST(SystemSoundPaplay, PlaysTheFileWithThePlayerWithoutWaiting) {
    const std::string dir = test::makeTempDir("play");
    test::writeFile(dir + "/freedesktop/stereo/complete.oga", "x");
    // The script writes one line per argument to a temporary name and then renames it, so the loop
    // below cannot see a half-written file.
    test::writeFile(dir + "/player", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + dir + "/played.tmp && mv " +
                                         dir + "/played.tmp " + dir + "/played\n");
    std::filesystem::permissions(dir + "/player", std::filesystem::perms::owner_all);
    SystemSoundPaplay s({dir}, dir + "/player");
    s.play("Glass");
    QElapsedTimer t;
    t.start();
    while (!std::filesystem::exists(dir + "/played") && t.elapsed() < 5000)
        QThread::msleep(5);
    EXPECT_EQ(test::readFile(dir + "/played"), dir + "/freedesktop/stereo/complete.oga\n");
}

TEST(SystemSoundPaplay, TheInstalledThemeHasTheFinishingSound) {
    // scripts/setup installs the freedesktop theme and paplay.
    SystemSoundPaplay s;
    EXPECT_TRUE(s.canPlay("Glass"));
}
