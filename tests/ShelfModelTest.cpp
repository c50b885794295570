/*
 * Runs ShelfModel against fake ports and real files in a temporary directory. A test feeds the
 * model through start, add, paste or drop calls, then compares three views of the result: the
 * items in memory, the items read back from disk, and the number of saves counted by a storage
 * hook. Work the model posts to the main queue waits until the test runs the queue, so the state
 * before and after a deferred step can be checked separately. The same fake queue supplies the
 * clock, which makes item ages and image names predictable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "Core/FileBookmark.h"
#include "Core/UrlText.h"
#include "Model/Services/ShelfModel.h"
#include "ShelfTestSupport.h"
#include "TestEnv.h"
#include "fakes/FakeItemProvider.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakePasteboard.h"
#include "fakes/FakePngConverter.h"
#include "fakes/FakeSystemBeep.h"
#include "fakes/UnavailableShelfDesktop.h"

using namespace vanto;
using namespace std::chrono;
using test::contents;
using testing::ElementsAre;
namespace fs = std::filesystem;
using Type = ItemProvider::Type;

namespace {
int g_saves = 0;

class ShelfModelTest : public testing::Test {
protected:
    // The fixture's members, the model among them, are constructed before SetUp runs, so the count
    // starts after construction. The time zone is fixed because pasted images are named after the
    // local time, and the expected names contain 09.00.00.
    void SetUp() override {
        g_saves = 0;
        ShelfStorage::beforeReplaceForTesting = [] { ++g_saves; };
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // The hook is static and would otherwise stay installed after this test.
    void TearDown() override { ShelfStorage::beforeReplaceForTesting = nullptr; }

    std::string makeFile(const std::string& name, const std::string& contents = "x") {
        test::writeFile(files + "/" + name, contents);
        return files + "/" + name;
    }
    // The bookmark is made from the file on disk and dereferenced unchecked, so the file must
    // exist when this is called; rename or remove it afterwards.
    ShelfItem fileItem(const std::string& path, TimePoint added) {
        return ShelfItem(Uuid::random(), ShelfItem::File{*FileBookmark::make(path), path}, added);
    }
    // Loads through a separate ShelfStorage, so a comparison with the model's items tests what
    // reached the disk and not the model's own memory.
    std::vector<ShelfItem> stored() const { return ShelfStorage(shelfFile, 60).load(); }

    test::FakeMainQueue queue;
    test::FakePasteboard board;
    test::FakeSystemBeep beep;
    test::FakePngConverter images;
    // Read through the lambda given to the model, so a test can still change it after
    // construction, before calling start(). Zero turns expiry off.
    int expiryDays = 0;
    std::string root = test::makeTempDir("shelf");
    std::string files = root + "/files";
    std::string shelfFile = root + "/data/Vanto/shelf.json";
    test::UnavailableShelfDesktop desktop;
    // Declared last: it is built from the members above, and is destroyed before the ports it was
    // given.
    std::unique_ptr<ShelfModel> model = std::make_unique<ShelfModel>(ShelfModel::Ports{
        queue, board, beep, images, [this] { return expiryDays; }, shelfFile, desktop.desktop()});
};
} // namespace

TEST_F(ShelfModelTest, StartDropsExpiredItemsAndMissingFilesAndRenewsRenamedOnes) {
    const TimePoint now = queue.now();
    const std::string kept = makeFile("kept.txt");
    const std::string renamed = makeFile("before.txt");
    const std::string gone = makeFile("gone.txt");
    // With one day of expiry, the item aged 23 hours stays and the one aged 25 goes. The removed
    // file goes too, which leaves five of the seven.
    const std::vector<ShelfItem> saved = {
        ShelfItem(Uuid::random(), ShelfItem::Text{"recent"}, now - hours(23)),
        fileItem(renamed, now - hours(2)),
        ShelfItem(Uuid::random(), ShelfItem::Text{"yesterday"}, now - hours(25)),
        ShelfItem(Uuid::random(), ShelfItem::Link{"https://example.org"}, now - hours(3)),
        fileItem(gone, now - hours(4)),
        fileItem(kept, now - hours(5)),
        // A bookmark made elsewhere: found through its stored path.
        ShelfItem(Uuid::random(), ShelfItem::File{{0xba, 0xd0}, kept + "2"}, now - hours(6)),
    };
    makeFile("kept.txt2");
    ShelfStorage(shelfFile, 60).save(saved);
    // Renamed after its bookmark was saved, so the stored path is stale and the file can be found
    // through the bookmark alone.
    fs::rename(renamed, files + "/after.txt");
    fs::remove(gone);
    // Preparing the shelf file above went through the same hook, so its save is discounted here.
    g_saves = 0;

    expiryDays = 1;
    model->start();
    // The renamed file still shows its old path here: start() keeps the item but leaves the
    // renewal to the queue.
    EXPECT_THAT(contents(model->items()),
                ElementsAre("recent", renamed, "https://example.org", kept, kept + "2"));
    EXPECT_EQ(g_saves, 1);
    EXPECT_EQ(stored(), model->items());

    // The renamed file's new path and bookmark arrive on the next turn, saved once.
    queue.runUntilIdle();
    EXPECT_THAT(contents(model->items()),
                ElementsAre("recent", files + "/after.txt", "https://example.org", kept, kept + "2"));
    // A renewal changes the path and bookmark in place; the item's identity, age and position
    // survive it.
    EXPECT_EQ(model->items()[1].id, saved[1].id);
    EXPECT_EQ(model->items()[1].added, saved[1].added);
    EXPECT_EQ(g_saves, 2);
    EXPECT_EQ(stored(), model->items());

    // Looking it up again finds it where it is: nothing more to renew or save.
    EXPECT_EQ(model->resolve(model->items()[1]), UrlText::fileURL(files + "/after.txt"));
    EXPECT_EQ(model->resolve(model->items()[4]), UrlText::fileURL(kept + "2"));
    // Text has no URL to resolve to.
    EXPECT_EQ(model->resolve(model->items()[0]), std::nullopt);
    queue.runUntilIdle();
    EXPECT_EQ(g_saves, 2);
}

TEST_F(ShelfModelTest, NoExpiryKeepsOldItems) {
    // 25 * 400 is 10,000 hours, more than 416 days, so zero must mean "no limit" and not "expire
    // at once".
    ShelfStorage(shelfFile, 60)
        .save({ShelfItem(Uuid::random(), ShelfItem::Text{"old"}, queue.now() - hours(25 * 400))});
    expiryDays = 0;
    model->start();
    EXPECT_THAT(contents(model->items()), ElementsAre("old"));
}

TEST_F(ShelfModelTest, AStartOverADamagedFileKeepsItsContents) {
    test::writeFile(shelfFile, "[{\"broken\":");
    test::LogCapture log;
    model->start();
    EXPECT_TRUE(model->items().empty());
    // The damaged bytes are kept beside the shelf file before an empty list takes its place, so
    // they can still be recovered by hand.
    EXPECT_EQ(test::readFile(shelfFile + ".unreadable"), "[{\"broken\":");
    EXPECT_EQ(test::readFile(shelfFile), "[]");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ShelfModelTest, ARenewalForAnItemThatMovedInTheListIsDropped) {
    const std::string path = makeFile("a.txt");
    ShelfStorage(shelfFile, 60).save({fileItem(path, queue.now())});
    model->start();
    fs::rename(path, files + "/b.txt");
    // Resolving succeeds at once and leaves the renewal waiting in the queue. Were this to fail,
    // the final check would pass without a renewal ever having been due.
    ASSERT_TRUE(model->resolve(model->items()[0]));
    model->addText("pushed in front before the renewal runs");
    queue.runUntilIdle();
    // The file's item now stands at index 1 and keeps its old path.
    EXPECT_EQ(model->items()[1].file()->path, path);
}

TEST_F(ShelfModelTest, AddTextTellsLinksFromText) {
    struct Case {
        std::string input;
        std::string content;
        bool link;
    };
    const Case cases[] = {
        {"http://a b", "http://a b", false},
        {"ftp://example.org/file", "ftp://example.org/file", false},
        {" \n https://x.org/a?b \n", "https://x.org/a?b", true},
        {"HTTPS://x.org", "HTTPS://x.org", false}, // the scheme is compared as written
        {"http://example.org", "http://example.org", true},
        {"\u00a0 Note to self\u2029", "Note to self", false},
    };
    for (const auto& c : cases) {
        model->addText(c.input);
        ASSERT_FALSE(model->items().empty());
        const ShelfItem& front = model->items().front();
        EXPECT_EQ(contents({front})[0], c.content) << c.input;
        EXPECT_EQ(front.link() != nullptr, c.link) << c.input;
        // The time is held in the form storage gives it, so an item read back from disk equals the
        // one in memory, as the check after the loop requires.
        EXPECT_EQ(front.added, ShelfStorage::storedTime(queue.now()));
    }
    EXPECT_EQ(stored(), model->items());
    const int saves = g_saves;
    // Input that is blank after trimming adds no item and causes no save.
    model->addText(" \n\t\r\n ");
    EXPECT_EQ(g_saves, saves);
    EXPECT_EQ(model->items().size(), std::size(cases));
}

TEST_F(ShelfModelTest, AddURLsMovesDuplicatesToTheFrontAndKeepsTheLimit) {
    const std::string a = makeFile("a b.txt");
    // The missing file and the invalid URL are skipped without stopping the batch; the usable URLs
    // keep their given order and share one save.
    model->addURLs({UrlText::fileURL(a), "https://example.org", "file:///no/such/file", "not a url"});
    ASSERT_THAT(contents(model->items()), ElementsAre(a, "https://example.org"));
    const ShelfItem first = model->items()[0];
    EXPECT_EQ(g_saves, 1);

    queue.advance(Seconds(60));
    model->addURLs({UrlText::fileURL(a)});
    ASSERT_THAT(contents(model->items()), ElementsAre(a, "https://example.org"));
    // The duplicate is replaced by a new item with its own id and time, not merely moved.
    EXPECT_NE(model->items()[0].id, first.id);
    EXPECT_GT(model->items()[0].added, first.added);

    model->addURLs({"file:///no/such/file"}); // nothing made: nothing saved
    EXPECT_EQ(g_saves, 2);

    // 58 notes and the two items already there make exactly 60. New items go in front, so the web
    // link is last and is the one the 61st pushes out, leaving the file at the end.
    for (int i = 0; i < 58; ++i)
        model->addText("note " + std::to_string(i));
    ASSERT_EQ(model->items().size(), 60u);
    EXPECT_EQ(contents(model->items()).back(), "https://example.org");
    model->addText("the 61st");
    ASSERT_EQ(model->items().size(), 60u);
    EXPECT_EQ(contents(model->items()).back(), a);
    EXPECT_EQ(stored(), model->items());
}

TEST_F(ShelfModelTest, PasteTakesTheFirstUsableKind) {
    const std::string a = makeFile("a.txt");
    struct Case {
        std::string name;
        std::function<void(test::FakePasteboard&)> fill;
        std::vector<std::string> shelved;
    };
    // The cases run in order on one model, so the list and the image folder grow from case to
    // case. That is why the second image, pasted at the same clock time, gets " 2" in its name.
    const std::vector<Case> cases = {
        {"files before anything else",
         [&](auto& b) {
             b.files = {UrlText::fileURL(a)};
             b.allUrls = {UrlText::fileURL(a), "https://x.org"};
             b.text = "text";
         },
         {a}},
        {"a browser link: URL and the same text",
         [](auto& b) {
             // The ftp URL is passed over. The text equals the remaining URL once trimmed, so the
             // link is shelved and not a text item.
             b.allUrls = {"ftp://x.org", "https://example.org/page"};
             b.text = " https://example.org/page\n";
         },
         {"https://example.org/page"}},
        {"a link alone", [](auto& b) { b.allUrls = {"https://example.org/"}; }, {"https://example.org/"}},
        {"a link with its title: the title",
         [](auto& b) {
             b.allUrls = {"https://example.org/page"};
             // Text that differs from the URL wins, and the link itself is not shelved.
             b.text = "Example page";
         },
         {"Example page"}},
        {"text is shelved trimmed", [](auto& b) { b.text = "  Call Bob \n"; }, {"Call Bob"}},
        {"PNG data",
         [](auto& b) { b.png = test::FakePngConverter::bytes("png bytes"); },
         {"Image 2026-03-02 at 09.00.00.png"}},
        {"TIFF data, converted",
         [](auto& b) {
             // Blank text does not count as usable, so the paste goes on to the image data.
             b.text = "  \n";
             b.tiff = test::FakePngConverter::bytes("IMG tiff");
         },
         {"Image 2026-03-02 at 09.00.00 2.png"}},
    };
    for (const auto& c : cases) {
        // Without this, fields filled by an earlier case would still be on the board and could
        // take precedence.
        board.clear();
        c.fill(board);
        const std::size_t before = model->items().size();
        EXPECT_TRUE(model->paste()) << c.name;
        ASSERT_EQ(model->items().size(), before + c.shelved.size()) << c.name;
        std::vector<std::string> front = contents(model->items());
        front.resize(c.shelved.size());
        // Image paths begin with a temporary root, so they are cut down to the file name before
        // comparing.
        for (auto& s : front)
            if (s.starts_with(root + "/data/Vanto/Dropped/")) s = fs::path(s).filename().string();
        EXPECT_EQ(front, c.shelved) << c.name;
    }
    EXPECT_EQ(test::readFile(root + "/data/Vanto/Dropped/Image 2026-03-02 at 09.00.00 2.png"),
              "PNG(IMG tiff)");
    EXPECT_EQ(beep.beeps, 0);
}

TEST_F(ShelfModelTest, PasteOfNothingUsableBeepsAndSavesNothing) {
    for (auto fill : std::vector<std::function<void()>>{
             [] {},
             [&] { board.text = " \n\t"; },
             [&] { board.tiff = test::FakePngConverter::bytes("not an image"); },
             [&] { board.allUrls = {"mailto:a@b.c"}; },
         }) {
        board.clear();
        fill();
        EXPECT_FALSE(model->paste());
    }
    // One beep for each of the four failed pastes.
    EXPECT_EQ(beep.beeps, 4);
    EXPECT_EQ(g_saves, 0);
    EXPECT_TRUE(model->items().empty());
}

TEST_F(ShelfModelTest, DropsAreTakenAtOnceAndShelvedAsTheirLoadsFinish) {
    const std::string a = makeFile("dropped.txt");
    auto file = test::FakeItemProvider::make({Type::fileURL, Type::url}, UrlText::fileURL(a));
    auto string = test::FakeItemProvider::make({Type::string}, "dropped words");
    // Deferred loads wait for finishLoads(), which lets the test choose the order in which they
    // end.
    file->deferred = string->deferred = true;
    EXPECT_TRUE(model->addFrom({file, string}));
    EXPECT_TRUE(model->items().empty());
    string->finishLoads();
    file->finishLoads();
    EXPECT_TRUE(model->items().empty()); // the loads hop to the main queue first
    queue.runUntilIdle();
    // The order follows the finished loads, not the drop: the string came in first, then the file
    // went in front of it. Each load is saved on its own, hence two saves.
    EXPECT_THAT(contents(model->items()), ElementsAre(a, "dropped words"));
    EXPECT_EQ(g_saves, 2);

    auto link = test::FakeItemProvider::make({Type::url, Type::string}, "https://example.org");
    auto image =
        test::FakeItemProvider::make({Type::image}, std::nullopt, test::FakePngConverter::bytes("IMG drop"));
    auto broken =
        test::FakeItemProvider::make({Type::image}, std::nullopt, test::FakePngConverter::bytes("junk"));
    auto failing = test::FakeItemProvider::make({Type::string}, std::nullopt);
    auto nothing = test::FakeItemProvider::make({}, "never asked");
    // The provider offering no type is never asked to load. The link's two types give one item,
    // and the broken image and the failed string add nothing.
    EXPECT_TRUE(model->addFrom({link, nothing, image, broken, failing}));
    EXPECT_EQ(nothing->loads, 0);
    queue.runUntilIdle();
    EXPECT_THAT(contents(model->items()),
                ElementsAre(root + "/data/Vanto/Dropped/Image 2026-03-02 at 09.00.00.png",
                            "https://example.org", a, "dropped words"));

    EXPECT_FALSE(model->addFrom({}));
    EXPECT_FALSE(model->addFrom({nothing}));
}

TEST_F(ShelfModelTest, LoadsFinishingAfterTheModelIsGoneDoNothing) {
    auto string = test::FakeItemProvider::make({Type::string}, "late");
    string->deferred = true;
    EXPECT_TRUE(model->addFrom({string}));
    // The load is still pending here, so its completion must cope with a model that no longer
    // exists.
    model.reset();
    string->finishLoads();
    queue.runUntilIdle();
    EXPECT_EQ(g_saves, 0);
}

TEST_F(ShelfModelTest, DroppedImagesArePrivateAndNeverOverwritten) {
    // The fake clock stands still between the two saves, so both images ask for the same name and
    // the second has to take a numbered one.
    model->saveDropped(test::FakePngConverter::bytes("first"), "png");
    model->saveDropped(test::FakePngConverter::bytes("second"), "png");
    const std::string folder = root + "/data/Vanto/Dropped";
    EXPECT_EQ(test::readFile(folder + "/Image 2026-03-02 at 09.00.00.png"), "first");
    EXPECT_EQ(test::readFile(folder + "/Image 2026-03-02 at 09.00.00 2.png"), "second");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // st_mode also carries the file type, so the mask leaves just the permission bits: the owner
    // alone has access.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((folder + "/Image 2026-03-02 at 09.00.00.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(model->items().size(), 2u);
}

TEST_F(ShelfModelTest, AnImageThatCannotBeWrittenIsLoggedAndNotShelved) {
    // A regular file where the folder belongs makes writing below it fail with "Not a directory",
    // the system's text that ends the log line.
    test::writeFile(root + "/data/Vanto/Dropped", "a file in the folder's place");
    test::LogCapture log;
    model->saveDropped(test::FakePngConverter::bytes("x"), "png");
    EXPECT_TRUE(model->items().empty());
    EXPECT_THAT(log.lines, ElementsAre("Tessaryl: couldn't save dropped image: Not a directory"));
}

TEST_F(ShelfModelTest, NeverMadeWithoutWhatItAsksOfTheDesktop) {
    ShelfModel::Desktop withoutFiles = desktop.desktop();
    withoutFiles.files = nullptr;
    // The death test runs the statement in a child process, so the abort does not end this one.
    // The extra parentheses keep the commas inside the braces from being read as macro argument
    // separators.
    EXPECT_DEATH((ShelfModel{{queue, board, beep, images, [] { return 0; }, shelfFile, withoutFiles}}),
                 "without its port files");
}
