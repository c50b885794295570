/*
 * Calls Snapshots::demoShelf with TMPDIR pointing at a fresh folder, then checks the items it
 * returns against what is on disk. FreshTemp has to exist before the call, because the demo folder
 * is looked for under TMPDIR at that moment. One test covers the normal result, the other plants
 * something unsuitable at the demo folder's place and expects the shelf to do without its files.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestEnv.h"
#include "UI/Snapshots/Snapshots.h"

namespace fs = std::filesystem;
using namespace vanto;

namespace {

// Points the temporary folder somewhere fresh for one case.
struct FreshTemp {
    std::string dir = test::makeTempDir("tmp");
    // Members are set in the order they are declared, so dir must stay above demo.
    std::string demo = dir + "/vanto-demo-shelf";
    // Read before the constructor body replaces TMPDIR, and copied into a string because setenv
    // may invalidate the pointer that getenv returned.
    std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    FreshTemp() { ::setenv("TMPDIR", dir.c_str(), 1); }
    ~FreshTemp() { ::setenv("TMPDIR", saved.c_str(), 1); }
};

std::vector<std::string> titles(const std::vector<ShelfItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(i.title());
    return out;
}

// Both calls get this same time, so differing ids can't be owed to the clock.
const auto kNow = std::chrono::system_clock::now();

} // namespace

TEST(SnapshotsDemo, TheShelfHoldsTheFilesTheLinkAndTheNoteWithNewIdsEachTime) {
    FreshTemp temp;
    const auto first = Snapshots::demoShelf(kNow);
    const auto second = Snapshots::demoShelf(kNow);
    const std::vector<std::string> expected{"Holiday plan.pdf",
                                            "Logo final.png",
                                            "tessaryl.example.com",
                                            "Invoice 0042.pdf",
                                            "Trip photos.zip",
                                            "Notes.txt",
                                            "Door code 4821, 3rd floor, ring twice pls"};
    EXPECT_EQ(titles(first), expected);
    EXPECT_EQ(titles(second), expected);
    // Items are picked by their place in the expected list: 2 is the link, 6 the note and 0 the
    // first file.
    ASSERT_NE(first[2].link(), nullptr);
    ASSERT_NE(first[6].text(), nullptr);
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_NE(first[i].id, second[i].id);
    ASSERT_NE(first[0].file(), nullptr);
    EXPECT_EQ(first[0].file()->path, temp.demo + "/Holiday plan.pdf");
    struct stat st {};
    ASSERT_EQ(::stat(temp.demo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A folder at the demo's place that is not plainly the user's own is left alone: nothing is
// written into it or through it, and the shelf has only the link and the note.
TEST(SnapshotsDemo, AFolderThatIsNotTheUsersOwnIsRefused) {
    struct Case {
        const char* what;
        std::function<void(const std::string& demo, const std::string& elsewhere)> plant;
    };
    const Case cases[] = {
        {"a link to another folder",
         [](const std::string& demo, const std::string& elsewhere) {
             fs::create_directory_symlink(elsewhere, demo);
         }},
        {"a folder of another user",
         [](const std::string& demo, const std::string& elsewhere) {
             fs::create_directory(demo);
             // Writing Notes.txt into the planted folder would follow this link and change the
             // file in elsewhere.
             fs::create_symlink(elsewhere + "/Notes.txt", demo + "/Notes.txt");
             ASSERT_EQ(::chown(demo.c_str(), 65534, 65534), 0);
         }},
        {"a file",
         [](const std::string& demo, const std::string&) { test::writeFile(demo, "not a folder"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Giving a folder away takes root, so for other users this case is passed over and the
        // remaining ones still run.
        if (std::string(c.what) == "a folder of another user" && ::geteuid() != 0) continue; // needs chown
        FreshTemp temp;
        const std::string elsewhere = test::makeTempDir("victim");
        // It has the name of one of the demo files, so a write that went through the link would
        // replace this text. A demo file with another name would raise the entry count checked at
        // the end of the loop.
        test::writeFile(elsewhere + "/Notes.txt", "the user's own notes");
        c.plant(temp.demo, elsewhere);

        const auto items = Snapshots::demoShelf(kNow);
        EXPECT_EQ(titles(items), (std::vector<std::string>{"tessaryl.example.com",
                                                           "Door code 4821, 3rd floor, ring twice pls"}));
        EXPECT_EQ(test::readFile(elsewhere + "/Notes.txt"), "the user's own notes");
        EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator{}), 1);
    }
}
