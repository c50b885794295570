/*
 * Makes bookmarks of files and folders in fresh temporary folders, changes the disk under them and
 * resolves the same bookmark again. The result carries the path found and a stale flag telling
 * that the bookmark should be made anew.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Core/FileBookmark.h"
#include "TestEnv.h"

using namespace vanto;
namespace fs = std::filesystem;

TEST(FileBookmark, FindsTheFileAtItsPathOrRenamedInItsFolder) {
    const std::string dir = test::makeTempDir("bm");
    test::writeFile(dir + "/a.txt", "a");
    auto bookmark = FileBookmark::make(dir + "/a.txt");
    ASSERT_TRUE(bookmark);

    auto here = FileBookmark::resolve(*bookmark);
    ASSERT_TRUE(here);
    EXPECT_EQ(here->path, dir + "/a.txt");
    EXPECT_FALSE(here->stale);

    // The old path is now gone, so the file has to be recognised in its folder by something other
    // than its name.
    fs::rename(dir + "/a.txt", dir + "/renamed.txt");
    auto moved = FileBookmark::resolve(*bookmark);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->path, dir + "/renamed.txt");
    EXPECT_TRUE(moved->stale);

    // Another file now at the old path (an editor's save-by-replace): that path, to be renewed.
    test::writeFile(dir + "/a.txt", "new");
    // The file first recorded still exists as renamed.txt, so this also settles precedence: the
    // recorded path wins over the recorded file.
    auto replaced = FileBookmark::resolve(*bookmark);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->path, dir + "/a.txt");
    EXPECT_TRUE(replaced->stale);

    fs::remove(dir + "/a.txt");
    // Both candidates must go, since either one alone would still resolve.
    fs::remove(dir + "/renamed.txt");
    EXPECT_FALSE(FileBookmark::resolve(*bookmark));
    EXPECT_FALSE(FileBookmark::exists(dir + "/a.txt"));
}

TEST(FileBookmark, FoldersWork) {
    const std::string dir = test::makeTempDir("bmdir");
    fs::create_directories(dir + "/Folder");
    auto bookmark = FileBookmark::make(dir + "/Folder");
    ASSERT_TRUE(bookmark);
    fs::rename(dir + "/Folder", dir + "/Renamed");
    EXPECT_EQ(FileBookmark::resolve(*bookmark)->path, dir + "/Renamed");
}

TEST(FileBookmark, RefusesWhatItCannotRecord) {
    const std::string dir = test::makeTempDir("bmbad");
    EXPECT_FALSE(FileBookmark::make(dir + "/missing"));
    EXPECT_FALSE(FileBookmark::make("relative/path"));
    test::writeFile(dir + "/bad-\xff-name", "x");
    EXPECT_FALSE(FileBookmark::make(dir + "/bad-\xff-name")); // the shelf file holds UTF-8 paths only
    // The last two have the same shape but for one fault each: a 2 in vantoBookmark, and a path
    // that is not absolute.
    for (std::string foreign : {"", "book\0mark", R"({"vantoBookmark":2,"path":"/tmp","dev":1,"ino":2})",
                                R"({"vantoBookmark":1,"path":"relative","dev":1,"ino":2})"})
        EXPECT_FALSE(FileBookmark::resolve(Bytes(foreign.begin(), foreign.end()))) << foreign;
}
