/*
 * Checks how the shelf is written to its JSON file and read back, and what becomes of the file
 * when something goes wrong. Tests of encode() and decode() work on strings alone, while those of
 * load() and save() use a new temporary folder each. ref() turns seconds since 2001 into clock
 * times, and contents() reduces items to their text, URL or path where ids and times don't matter.
 * A LogCapture has to be in place before the calls whose log lines it collects.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "Core/Log.h"
#include "Core/ShelfStorage.h"
#include "ShelfTestSupport.h"
#include "TestEnv.h"

using namespace vanto;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {
using TimePoint = ShelfStorage::TimePoint;
using test::contents;
using test::LogCapture;
using test::ref;

// For well formed ids only, since the parsed value is taken without a check.
Uuid uuid(const char* s) {
    return *Uuid::parse(s);
}
// Each call draws a new id, so two items with the same text are still different items.
ShelfItem text(const std::string& t, double at = 0) {
    return ShelfItem(Uuid::random(), ShelfItem::Text{t}, ref(at));
}

// Gives the permission bits, or -1 when there is nothing to stat, which equals no real mode.
int modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

} // namespace

TEST(ShelfStorage, WritesTheExactFileFormat) {
    // The fractions .5 and .25 are exact in binary, so the expected digits can't change through
    // rounding. The first id is given in small letters and has to come out in capitals, and -1.25
    // is a time before the start of 2001.
    const std::vector<ShelfItem> items = {
        ShelfItem(uuid("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"),
                  ShelfItem::File{{'b', 'm'}, "/Users/me/a.txt"}, ref(788918400.5)),
        ShelfItem(uuid("0A0B0C0D-0000-4000-8000-000000000001"), ShelfItem::Link{"https://example.org/x"},
                  ref(-1.25)),
        ShelfItem(uuid("0A0B0C0D-0000-4000-8000-000000000002"), ShelfItem::Text{"say \"hi\"\n/é"}, ref(0)),
    };
    // Pins the bytes, not just the meaning: keys in alphabetical order, slashes escaped, é left as
    // it is, zero written as 0.0 and the bookmark bytes "bm" as the base64 Ym0=.
    EXPECT_EQ(
        *ShelfStorage::encode(items),
        R"([{"added":788918400.5,"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","kind":{"file":{"bookmark":"Ym0=",)"
        R"("path":"\/Users\/me\/a.txt"}}},)"
        R"({"added":-1.25,"id":"0A0B0C0D-0000-4000-8000-000000000001","kind":{"link":{"_0":"https:\/\/example.org\/x"}}},)"
        R"({"added":0.0,"id":"0A0B0C0D-0000-4000-8000-000000000002","kind":{"text":{"_0":"say \"hi\"\n\/é"}}}])");

    const std::string dir = test::makeTempDir("golden");
    ShelfStorage storage(dir + "/shelf.json", 60);
    storage.save(items);
    EXPECT_EQ(test::readFile(dir + "/shelf.json"), *ShelfStorage::encode(items));
    EXPECT_EQ(storage.load(), items);
    // An empty shelf is written as an empty list; the file is not deleted.
    storage.save({});
    EXPECT_EQ(test::readFile(dir + "/shelf.json"), "[]");
}

TEST(ShelfStorage, ReadsAFileWrittenByHand) {
    const std::string dir = test::makeTempDir("hand");
    fs::copy_file(VANTO_TEST_DATA "/shelf/handwritten.json", dir + "/shelf.json");
    const auto items = ShelfStorage(dir + "/shelf.json", 60).load();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], ShelfItem(uuid("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"),
                                  ShelfItem::Text{"Groceries\nmilk é"}, ref(788918400.25)));
    EXPECT_EQ(items[1].kind, ShelfItem::Kind(ShelfItem::Link{"https://example.org/page?q=1"}));
    EXPECT_EQ(items[1].added, ref(788918000));
    // The bookmark holds a zero byte and 0xff, so it has to be handled as bytes and not as text.
    EXPECT_EQ(items[2].kind, ShelfItem::Kind(ShelfItem::File{{0, 1, 2, 0xff}, "/home/me/Report final.pdf"}));
    EXPECT_EQ(items[2].added, ref(-1.5));
    EXPECT_EQ(items[2].title(), "Report final.pdf");
    EXPECT_TRUE(fs::exists(dir + "/shelf.json")); // a file read whole stays where it is
}

TEST(ShelfStorage, BadItemsAreLeftOutAndTheFileIsKeptAside) {
    const std::string dir = test::makeTempDir("bad");
    const std::string original = test::readFile(VANTO_TEST_DATA "/shelf/bad-items.json");
    test::writeFile(dir + "/shelf.json", original);
    LogCapture log;
    ShelfStorage storage(dir + "/shelf.json", 60);
    // Good items before and after the bad ones survive, in their order.
    EXPECT_EQ(contents(storage.load()), (std::vector<std::string>{"kept first", "/kept/last"}));
    EXPECT_EQ(test::readFile(dir + "/shelf.json.unreadable"), original);
    // The file was moved aside, not copied, so the next save can't write over the only copy.
    EXPECT_FALSE(fs::exists(dir + "/shelf.json"));
    // One line for the whole file, and none from the items themselves.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Vanto: the shelf file could not be read whole; it was kept as " + dir +
                                "/shelf.json.unreadable");

    // A second damaged file does not replace the first one set aside.
    test::writeFile(dir + "/shelf.json", "{not json");
    EXPECT_TRUE(storage.load().empty());
    EXPECT_EQ(test::readFile(dir + "/shelf.json.unreadable"), original);
    // The second file gets a number after its name, so both originals remain.
    EXPECT_EQ(test::readFile(dir + "/shelf.json.unreadable-2"), "{not json");
}

TEST(ShelfStorage, AFileThatCannotBeReadIsNeverSavedOver) {
    const std::string dir = test::makeTempDir("ioerror");
    const std::string path = dir + "/shelf.json";
    // A file whose every read fails with an I/O error (tests may run as root, who reads any mode).
    fs::create_symlink("/proc/self/mem", path);
    LogCapture log;
    ShelfStorage storage(path, 60);
    // An unreadable file gives an empty shelf, which looks the same as a shelf with nothing on it.
    // Saving that over the old path would lose what was there, hence the checks on the renamed
    // link.
    EXPECT_TRUE(storage.load().empty());
    storage.save({text("after the start")});
    EXPECT_TRUE(fs::is_symlink(path + ".unreadable")) << "set aside, not written over";
    EXPECT_EQ(fs::read_symlink(path + ".unreadable"), "/proc/self/mem");
    // A second storage reads the path anew, which shows that save() left an ordinary file where
    // the link had been.
    EXPECT_EQ(contents(ShelfStorage(path, 60).load()), std::vector<std::string>{"after the start"});
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0], "Vanto: couldn't read the shelf: Input/output error");
}

TEST(ShelfStorage, DecodingTable) {
    // readable speaks of the text as a whole: it is false when the JSON is broken or is not a
    // list. An item that can't be used inside a good list is dropped and leaves readable true.
    struct Case {
        std::string json;
        std::vector<std::string> kept;
        bool readable;
    };
    const std::string id = R"("id":"0A0B0C0D-0000-4000-8000-000000000001","added":3,)";
    // An item with two known kinds is dropped, while an unknown key beside a known kind is
    // ignored. The bookmark Zm9vYg== is four bytes with its padding; the same letters without the
    // padding, or with a line break among them, cost the item.
    const Case cases[] = {
        {"[]", {}, true},
        {"{}", {}, false},
        {"", {}, false},
        {"[1,2", {}, false},
        {("[{" + id + R"("kind":{"file":{"bookmark":"","path":"/a"},"text":{"_0":"x"}}}])"), {}, true},
        {("[{" + id + R"("kind":{"link":{"_0":"https://a.org"},"other":1}}])"), {"https://a.org"}, true},
        {("[{" + id + R"("kind":{"text":{"_0":"\ud83d\ude00 emoji"}}}])"), {"\U0001F600 emoji"}, true},
        {("[{" + id + R"("kind":{"file":{"bookmark":"Zm9vYg==","path":"/padded"}}}])"), {"/padded"}, true},
        {("[{" + id + R"("kind":{"file":{"bookmark":"Zm9vYg","path":"/unpadded"}}}])"), {}, true},
        {("[{" + id + R"("kind":{"file":{"bookmark":"Zm9v\nYg==","path":"/line break"}}}])"), {}, true},
    };
    for (const auto& c : cases) {
        const auto d = ShelfStorage::decode(c.json);
        EXPECT_EQ(contents(d.items), c.kept) << c.json;
        EXPECT_EQ(d.readable, c.readable) << c.json;
    }
}

TEST(ShelfStorage, BytesThatAreNoUtf8LoseOnlyTheirItem) {
    const std::string good1 =
        R"({"id":"0A0B0C0D-0000-4000-8000-000000000001","kind":{"text":{"_0":"fine"}},"added":1})";
    // An ordinary literal and not a raw one, so that \xff, \xfe and \xc3 become real bytes. The
    // first two never occur in UTF-8, and the last opens a two-byte character that the quote cuts
    // short.
    const std::string bad =
        "{\"id\":\"0A0B0C0D-0000-4000-8000-000000000002\",\"kind\":{\"text\":{\"_0\":\"bad \xff\xfe "
        "\xc3\"}},\"added\":1}";
    const std::string good2 =
        R"({"id":"0A0B0C0D-0000-4000-8000-000000000003","kind":{"link":{"_0":"https://b.org"}},"added":1})";
    const auto d = ShelfStorage::decode("[" + good1 + "," + bad + "," + good2 + "]");
    EXPECT_TRUE(d.readable);
    // Only the middle item is counted as skipped; its neighbours on both sides are kept.
    EXPECT_EQ(d.skipped, 1);
    EXPECT_EQ(contents(d.items), (std::vector<std::string>{"fine", "https://b.org"}));
    // Outside a string the same bytes break the JSON itself.
    EXPECT_FALSE(ShelfStorage::decode("[" + good1 + ",\xff]").readable);
}

TEST(ShelfStorage, SavingMakesPrivateFoldersAndFilesAndReplacesAtomically) {
    // Neither "deep" nor "Vanto" exists yet, so save() has to make both, and both modes are
    // checked below.
    const std::string dir = test::makeTempDir("atomic") + "/deep/Vanto";
    const std::string path = dir + "/shelf.json";
    ShelfStorage storage(path, 60);
    const std::vector<ShelfItem> old = {text("old")};
    storage.save(old);
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(modeOf(dir), 0700);
    EXPECT_EQ(modeOf(fs::path(dir).parent_path()), 0700);
    // The block below runs in a child process, so the hook it sets is never set in this one. The
    // file on disk is shared by both, and exit code 7 proves that the save got as far as the hook.
    const std::string before = test::readFile(path);

    // A crash after the new contents are written but before they replace the file.
    EXPECT_EXIT(
        {
            ShelfStorage::beforeReplaceForTesting = [] { ::_exit(7); };
            storage.save({text("new"), text("newer")});
        },
        testing::ExitedWithCode(7), "");
    EXPECT_EQ(test::readFile(path), before);
    EXPECT_EQ(storage.load(), old);
}

TEST(ShelfStorage, AFailedSaveIsOneLogLineAndLeavesTheFile) {
    LogCapture log;
    const std::string dir = test::makeTempDir("fail");
    // An ordinary file stands where the path needs a folder, which fails for root too, unlike a
    // folder without write permission.
    test::writeFile(dir + "/plain", "a file where the folder should be");
    ShelfStorage(dir + "/plain/shelf.json", 60).save({text("x")});

    ShelfStorage storage(dir + "/shelf.json", 60);
    storage.save({text("kept")});
    const std::string before = test::readFile(dir + "/shelf.json");
    // One text that is not UTF-8 stops the whole save, so the file keeps its earlier contents
    // instead of a list with a gap.
    storage.save({text("bad \xff")});
    EXPECT_EQ(test::readFile(dir + "/shelf.json"), before);

    // An empty path means there is no place to keep the shelf: saving logs a line, and loading
    // gives an empty shelf without one.
    ShelfStorage("", 60).save({text("nowhere")});
    EXPECT_TRUE(ShelfStorage("", 60).load().empty());

    // The lines come in the order of the calls. The save that worked and the load without a path
    // add nothing.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Vanto: couldn't save the shelf: \"" + dir + "/plain\" is not a folder",
                             "Vanto: couldn't save the shelf: a text on the shelf is not valid UTF-8",
                             "Vanto: couldn't save the shelf: no home folder to keep it in",
                         }));
    // Nothing with a leading dot may be left behind by the saves, whether they worked or failed.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST(ShelfStorage, MergeRules) {
    // a and a2 share their text but differ in id and time, so they tell whether merge() compares
    // contents or ids.
    const ShelfItem a = text("A"), b = text("B"), c = text("C"), d = text("D"), x = text("X");
    const ShelfItem a2 = text("A", 5);
    // merge() touches no file, so the path can be empty; 60 is the most items it keeps.
    const ShelfStorage s("", 60);
    EXPECT_EQ(s.merge({a, b}, {c, d}), (std::vector<ShelfItem>{a, b, c, d}));
    // The first list goes in front and wins: a2 repeats the text of a and is dropped, though it is
    // the newer one.
    EXPECT_EQ(s.merge({a}, {x, a2}), (std::vector<ShelfItem>{a, x}));
    // Repeats within the first list are dropped as well.
    EXPECT_EQ(s.merge({a, a2}, {}), (std::vector<ShelfItem>{a}));

    std::vector<ShelfItem> full;
    for (int i = 0; i < 60; ++i)
        full.push_back(text("old " + std::to_string(i)));
    // One new item and 60 old ones make 61, so the last old one, full[59], falls off and full[58]
    // ends the list.
    const auto merged = s.merge({x}, full);
    ASSERT_EQ(merged.size(), 60u);
    EXPECT_EQ(merged.front(), x);
    EXPECT_EQ(merged.back(), full[58]);
    std::vector<ShelfItem> batch;
    for (int i = 0; i < 61; ++i)
        batch.push_back(text("new " + std::to_string(i)));
    // With 61 new items the new list alone is over the limit: its own last item goes, and no old
    // one gets in.
    EXPECT_EQ(s.merge(batch, full), std::vector<ShelfItem>(batch.begin(), batch.begin() + 60));
}

TEST(ShelfStorage, ExpireKeepsTheBoundary) {
    const TimePoint now = ref(1'000'000);
    // Exactly seven days old, 604,800 seconds, and still kept. The next item is one microsecond
    // older and goes.
    const ShelfItem edge(Uuid::random(), ShelfItem::Text{"edge"}, now - seconds(7 * 86400));
    const ShelfItem older(Uuid::random(), ShelfItem::Text{"older"},
                          now - seconds(7 * 86400) - nanoseconds(1000));
    const ShelfItem fresh = text("fresh", 1'000'000);
    const std::vector<ShelfItem> all = {fresh, older, edge};
    // What is left keeps the order it had.
    EXPECT_EQ(ShelfStorage::expire(all, 7, now), (std::vector<ShelfItem>{fresh, edge}));
    // Zero or fewer days turn expiry off, so even the item that is too old stays.
    EXPECT_EQ(ShelfStorage::expire(all, 0, now), all);
    EXPECT_EQ(ShelfStorage::expire(all, -3, now), all);
    // More days than the clock can count back keep everything rather than wrapping round.
    for (int days : {106'751, 106'752, 125'803, 200'000, std::numeric_limits<int>::max()})
        EXPECT_EQ(ShelfStorage::expire(all, days, now), all) << days;
    // Also from a present-day clock, whose cutoff lands nearer the earliest time it can hold.
    const TimePoint today = TimePoint(std::chrono::seconds(1'772'442'000));
    for (int days : {106'751, 125'803, 200'000})
        EXPECT_EQ(ShelfStorage::expire(all, days, today), all) << days;
}

TEST(ShelfStorage, DefaultPlaceFollowsXdgDataHome) {
    // The variable has to be set when the test starts, since a string can't be made from the null
    // that getenv() gives otherwise. It is copied because the setenv() calls below may change what
    // the pointer refers to.
    const std::string saved = std::getenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(ShelfStorage::defaultURL(), "/data/home/Vanto/shelf.json");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative path does not count, so the place falls back to .local/share under HOME.
    EXPECT_EQ(ShelfStorage::defaultURL(),
              std::string(std::getenv("HOME")) + "/.local/share/Vanto/shelf.json");
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST(ShelfStorage, StoredTimesReadBackEqual) {
    // In a double, a present-day count of seconds since 2001 moves in steps of 2^-23 s, about 119
    // ns, too coarse for a nanosecond clock. storedTime() gives a time that survives the trip
    // through the file.
    const TimePoint t = system_clock::now();
    const ShelfItem item(Uuid::random(), ShelfItem::Text{"x"}, ShelfStorage::storedTime(t));
    // The cast drops fractions, so a count of 0 means that less than a microsecond was lost.
    EXPECT_LT(abs(duration_cast<microseconds>(item.added - t).count()), 1);
    EXPECT_EQ(ShelfStorage::decode(*ShelfStorage::encode({item})).items, std::vector<ShelfItem>{item});
}
