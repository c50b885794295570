/*
 * Checks PosixFile::replaceFile on real files in a temporary folder: the content, the mode and
 * what is left in the folder afterwards. An empty optional means success, and a value means the
 * replacement failed. Counting the folder's entries is how a leftover temporary file would show
 * up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "Core/PosixFile.h"
#include "TestEnv.h"

using namespace vanto;
namespace fs = std::filesystem;

namespace {

// Keeps the permission and special bits and drops the file type. A failed stat gives 0, which
// matches none of the modes expected below.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::size_t entries(const std::string& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(PosixFile, ReplaceFileWritesTheWholeFileWithItsModeAndLeavesNothingBeside) {
    const std::string dir = test::makeTempDir("replace");
    const std::string path = dir + "/settings.json";
    // The first round creates the file and the second replaces it, so both a new and an existing
    // target are covered.
    for (auto durability : {PosixFile::Durability::atomic, PosixFile::Durability::synced}) {
        EXPECT_EQ(PosixFile::replaceFile(path, "first", {.durability = durability}), std::nullopt);
        EXPECT_EQ(test::readFile(path), "first");
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(entries(dir), 1u);
    }
    EXPECT_EQ(PosixFile::replaceFile(path, "second", {.mode = 0644}), std::nullopt);
    EXPECT_EQ(modeOf(path), 0644u);
    ::chmod(path.c_str(), 0640);
    // The mode was changed behind replaceFile's back, so 0640 can only come from looking at the
    // existing file.
    EXPECT_EQ(PosixFile::replaceFile(path, "third", {.keepMode = true}), std::nullopt);
    EXPECT_EQ(test::readFile(path), "third");
    EXPECT_EQ(modeOf(path), 0640u) << "an existing file keeps its mode";
    EXPECT_EQ(PosixFile::replaceFile(dir + "/new", "x", {.mode = 0644, .keepMode = true}), std::nullopt);
    EXPECT_EQ(modeOf(dir + "/new"), 0644u) << "a new file takes the mode asked for";
}

TEST(PosixFile, AFailedReplacementKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const std::string dir = test::makeTempDir("replace");
    const std::string path = dir + "/shelf.json";
    test::writeFile(path, "old");
    std::string seen;
    // The callback reads the target just before the swap, when a write made in place would already
    // show there.
    PosixFile::ReplaceOptions options{.beforeReplace = [&] { seen = test::readFile(path); }};
    EXPECT_EQ(PosixFile::replaceFile(path, "new", options), std::nullopt);
    EXPECT_EQ(seen, "old") << "the new content replaces the old in one step, after it is written";

    fs::create_directory(dir + "/folder");
    EXPECT_NE(PosixFile::replaceFile(dir + "/folder", "x"), std::nullopt) << "a folder is never replaced";
    EXPECT_TRUE(fs::is_directory(dir + "/folder"));
    // The parent folder does not exist, and the entry count below shows that it is not created
    // either.
    EXPECT_NE(PosixFile::replaceFile(dir + "/missing/file", "x"), std::nullopt);
    EXPECT_EQ(entries(dir), 2u) << "shelf.json and the folder only";
}
