/*
 * Checks what a ShelfModel does with the items it holds: showing thumbnails and icons, copying,
 * sharing, revealing, dragging out, opening and removing them. The fixture builds a real model on
 * top of fakes, so a test calls the model and then reads what a fake recorded. Thumbnail and icon
 * answers take two steps: the test calls a request's callback, then runs the fake main queue, and
 * until that second step the model still returns no picture. Files live in a real temporary
 * folder, because the model treats a missing file differently from a present one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "Core/FileBookmark.h"
#include "Core/UrlText.h"
#include "Model/Services/ShelfModel.h"
#include "ShelfTestSupport.h"
#include "TestEnv.h"
#include "fakes/FakeDragOut.h"
#include "fakes/FakeFileIcons.h"
#include "fakes/FakeFileManager.h"
#include "fakes/FakeItemProvider.h"
#include "fakes/FakeMainQueue.h"
#include "fakes/FakePasteboard.h"
#include "fakes/FakePngConverter.h"
#include "fakes/FakeSharingService.h"
#include "fakes/FakeSystemBeep.h"
#include "fakes/FakeThumbnailer.h"
#include "fakes/FakeUrlOpener.h"

using namespace vanto;
using testing::ElementsAre;
namespace fs = std::filesystem;
using Kind = PasteboardObject::Kind;
using Type = ItemProvider::Type;

namespace {

// Member order matters here: the model is given the addresses of the fakes and a callback that
// writes to events, so it is declared last, which makes it the last built and the first destroyed.
class ShelfActingTest : public testing::Test {
protected:
    // The content is one byte whatever the extension, so a "photo.jpg" made here is no real
    // picture; these tests need the file to exist, not to decode.
    std::string makeFile(const std::string& name) {
        test::writeFile(files + "/" + name, "x");
        return files + "/" + name;
    }
    // A path without a file is allowed: when no bookmark can be made, a single byte takes its
    // place and the item still carries its path. Tests for missing files rely on this.
    ShelfItem file(const std::string& path) {
        auto bookmark = FileBookmark::make(path);
        return ShelfItem(Uuid::random(), ShelfItem::File{bookmark.value_or(Bytes{1}), path}, queue.now());
    }
    ShelfItem link(const std::string& url) {
        return ShelfItem(Uuid::random(), ShelfItem::Link{url}, queue.now());
    }
    ShelfItem text(const std::string& t) {
        return ShelfItem(Uuid::random(), ShelfItem::Text{t}, queue.now());
    }

    test::FakeMainQueue queue;
    test::FakePasteboard board;
    test::FakeSystemBeep beep;
    test::FakePngConverter images;
    test::FakeThumbnailer thumbnailer;
    test::FakeFileIcons icons;
    test::FakeFileManager fileManager;
    test::FakeUrlOpener opener;
    test::FakeSharingService airDrop;
    test::FakeSharingService share;
    test::FakeDragOut drag;
    std::vector<std::string> events;
    // The folder name must be set before files and model, whose initialisers both build paths from
    // it.
    std::string root = test::makeTempDir("acting");
    std::string files = root + "/files";
    ShelfModel model{
        ShelfModel::Ports{queue, board, beep, images, [] { return 0; }, root + "/Vanto/shelf.json",
                          ShelfModel::Desktop{&thumbnailer, &icons, &fileManager, &opener, &airDrop, &share,
                                              &drag, [this] { events.push_back("closeAll"); }}}};
};

std::shared_ptr<const Image> anImage() {
    return std::make_shared<test::FakeIcon>("thumb", 112);
}

} // namespace

// The size is cut to a whole number, not rounded: 259.9 gives 259. A link has no path to key on
// and gets an empty key.
TEST_F(ShelfActingTest, ThumbnailKeysAreThePathAndTheWholeSize) {
    const ShelfItem f = file("/some/where/a.png");
    EXPECT_EQ(ShelfModel::thumbnailKey(f, 56), "/some/where/a.png|56");
    EXPECT_EQ(ShelfModel::thumbnailKey(f, 259.9), "/some/where/a.png|259");
    EXPECT_EQ(ShelfModel::thumbnailKey(link("https://example.org"), 56), "");
}

TEST_F(ShelfActingTest, EachThumbnailIsAskedForOnceWhateverTheAnswer) {
    const ShelfItem f = file(makeFile("photo.jpg"));
    EXPECT_EQ(model.thumbnail(link("https://example.org/a.png"), 56), nullptr);
    EXPECT_EQ(model.thumbnail(text("a.png"), 56), nullptr);
    EXPECT_TRUE(thumbnailer.requests.empty()) << "links and texts have no thumbnails";

    EXPECT_EQ(model.thumbnail(f, 56), nullptr);
    EXPECT_EQ(model.thumbnail(f, 56), nullptr); // pending: no second request
    // A new size is a new key, so this third call makes the second request.
    EXPECT_EQ(model.thumbnail(f, 260), nullptr);
    ASSERT_EQ(thumbnailer.requests.size(), 2u);
    EXPECT_EQ(thumbnailer.requests[0].path, files + "/photo.jpg");
    // Pixels are twice the size asked for: 56 becomes 112 and 260 becomes 520.
    EXPECT_EQ(thumbnailer.requests[0].pixels, 112);
    EXPECT_EQ(thumbnailer.requests[1].pixels, 520);

    // Answers come on another thread and are stored on the main queue.
    const auto picture = anImage();
    thumbnailer.requests[0].done(picture);
    // The callback has run, but the result waits in the queue, so the model still answers null.
    EXPECT_EQ(model.thumbnail(f, 56), nullptr);
    int published = 0;
    // Subscribing before the queue runs lets the count catch the store; one answer must publish
    // exactly once.
    auto sub = model.thumbs.changes([&](const auto&) { ++published; });
    queue.runUntilIdle();
    EXPECT_EQ(model.thumbnail(f, 56), picture);
    EXPECT_EQ(published, 1);

    // A failed one is never asked again: the tile keeps its icon.
    thumbnailer.requests[1].done(nullptr);
    queue.runUntilIdle();
    // The null answer is remembered as an answer: this call returns null and the request count
    // stays at two.
    EXPECT_EQ(model.thumbnail(f, 260), nullptr);
    EXPECT_EQ(thumbnailer.requests.size(), 2u);
}

// The mark that stops a second request may be set only after the file has been found. Marking the
// missing file at the first call would leave it without a thumbnail after it came back.
TEST_F(ShelfActingTest, AFileThatIsGoneIsNotMarkedAndIsAskedForOnceItIsBack) {
    const std::string path = files + "/later.png";
    const ShelfItem f = file(path);
    EXPECT_EQ(model.thumbnail(f, 56), nullptr);
    EXPECT_TRUE(thumbnailer.requests.empty());
    makeFile("later.png");
    // The same item is used again although it was built before the file existed.
    model.thumbnail(f, 56);
    EXPECT_EQ(thumbnailer.requests.size(), 1u);
}

TEST_F(ShelfActingTest, AThumbnailArrivingAfterTheModelIsGoneIsDropped) {
    // This model lives on the heap so that it can be destroyed while the fakes, which still hold
    // its callback, live on.
    auto other = std::make_unique<ShelfModel>(ShelfModel::Ports{
        queue, board, beep, images, [] { return 0; }, root + "/x.json",
        ShelfModel::Desktop{&thumbnailer, &icons, &fileManager, &opener, &airDrop, &share, &drag, {}}});
    other->thumbnail(file(makeFile("b.png")), 56);
    ASSERT_EQ(thumbnailer.requests.size(), 1u);
    // The order is the point: the model goes first, then the worker answers, then the queue runs
    // whatever that answer posted.
    other.reset();
    thumbnailer.requests[0].done(anImage());
    queue.runUntilIdle(); // must not touch the freed model
}

TEST_F(ShelfActingTest, IconsAreSymbolsForLinksAndTextAndArriveLaterOncePerFileAndSize) {
    EXPECT_EQ(model.icon(link("https://example.org"), 52).symbol, "link");
    EXPECT_EQ(model.icon(link("https://example.org"), 52).description, "Link");
    EXPECT_EQ(model.icon(text("hi"), 52).symbol, "text.alignleft");
    EXPECT_EQ(model.icon(text("hi"), 52).description, "Text");
    const ShelfItem present = file(makeFile("doc.pdf"));
    const ShelfItem gone = file(files + "/gone.pdf");
    // Nothing is drawn from the theme on the main thread: until the answer comes there is no image.
    const auto pending = model.icon(present, 52);
    EXPECT_EQ(pending.image, nullptr);
    EXPECT_EQ(pending.description, "doc.pdf");
    EXPECT_EQ(model.icon(present, 52).image, nullptr);
    // Size 96 is a separate request from size 52 for the same file, while the repeated call at 52
    // adds none.
    EXPECT_EQ(model.icon(present, 96).image, nullptr);
    EXPECT_EQ(model.icon(gone, 52).image, nullptr);
    int published = 0;
    auto sub = model.iconImages.changes([&](const auto&) { ++published; });
    // True while at least one requested icon is unanswered; it turns false only after the queue
    // has stored the answers.
    EXPECT_TRUE(model.iconsComing());
    icons.answerAll();
    EXPECT_EQ(model.icon(present, 52).image, nullptr) << "stored on the main queue, not the worker";
    queue.runUntilIdle();
    EXPECT_FALSE(model.iconsComing());
    // Three answers were stored, each published by itself: doc.pdf at 52, doc.pdf at 96 and
    // gone.pdf at 52.
    EXPECT_EQ(published, 3);
    const auto first = model.icon(present, 52).image;
    ASSERT_NE(first, nullptr);
    // Icons are asked for at twice the size too: 52 gives 104 pixels and 96 gives 192.
    EXPECT_EQ(first->pixelWidth(), 104);
    EXPECT_EQ(model.icon(present, 96).image->pixelWidth(), 192);
    // The same pointer comes back, so the stored image is reused and not drawn again.
    EXPECT_EQ(model.icon(present, 52).image, first);
    // Unlike a thumbnail, an icon is also requested and shown for a file that does not exist.
    EXPECT_NE(model.icon(gone, 52).image, nullptr);
    // Asked once per size; a file that is gone is asked by its stored path.
    std::vector<std::string> asked;
    for (const auto& r : icons.requests)
        asked.push_back(r.path);
    EXPECT_THAT(asked, ElementsAre(files + "/doc.pdf", files + "/doc.pdf", files + "/gone.pdf"));

    // A type the theme has no icon for is answered too (so a still picture stops waiting) and
    // keeps its placeholder without being asked again.
    const ShelfItem odd = file(makeFile("odd.bin"));
    EXPECT_EQ(model.icon(odd, 52).image, nullptr);
    EXPECT_TRUE(model.iconsComing());
    // The callback is taken out of the request before it is called with null, so the request is
    // left without one and cannot be answered twice.
    std::exchange(icons.requests.back().done, nullptr)(nullptr);
    queue.runUntilIdle();
    EXPECT_FALSE(model.iconsComing());
    EXPECT_EQ(model.icon(odd, 52).image, nullptr);
    // Three earlier requests plus one for odd.bin: the call after the null answer added none.
    EXPECT_EQ(icons.requests.size(), 4u);
}

TEST_F(ShelfActingTest, AnIconArrivingAfterTheModelIsGoneIsDropped) {
    auto other = std::make_unique<ShelfModel>(ShelfModel::Ports{
        queue, board, beep, images, [] { return 0; }, root + "/x.json",
        ShelfModel::Desktop{&thumbnailer, &icons, &fileManager, &opener, &airDrop, &share, &drag, {}}});
    other->icon(file(makeFile("b.pdf")), 52);
    ASSERT_EQ(icons.requests.size(), 1u);
    other.reset();
    // The requests outlive the model that made them, so the callback runs here with its model
    // already destroyed.
    icons.answerAll();
    queue.runUntilIdle(); // must not touch the freed model
}

TEST_F(ShelfActingTest, RemoveAndClearAlsoTakeItemsOutOfTheSelection) {
    const ShelfItem a = text("a"), b = text("b"), c = text("c"), d = text("d");
    model.items = {a, b, c, d};
    // The selection mixes two items about to be removed with one that stays, so the removal has to
    // take out b and d and leave a.
    model.selection = {b.id, d.id, a.id};
    model.remove({b.id, d.id});
    EXPECT_THAT(test::contents(model.items()), ElementsAre("a", "c"));
    EXPECT_EQ(model.selection(), std::set<Uuid>{a.id});
    // Reading the file back shows that remove also saves; the test itself never calls save.
    EXPECT_THAT(test::contents(model.storage().load()), ElementsAre("a", "c"));
    model.clear();
    EXPECT_TRUE(model.items().empty());
    EXPECT_TRUE(model.selection().empty());
    EXPECT_TRUE(model.storage().load().empty());
}

// An item that cannot be resolved is skipped, but the write still happens. For the missing file
// that is one write of an empty list, so the old clipboard content does not survive a copy that
// found nothing.
TEST_F(ShelfActingTest, CopyWritesWhatResolvesInOrderAndEmptiesThePasteboardAnyway) {
    const std::string path = makeFile("report.pdf");
    const std::vector<std::pair<std::vector<ShelfItem>, std::vector<PasteboardObject>>> cases = {
        {{link("https://example.org/a"), text("hello")},
         {{Kind::url, "https://example.org/a"}, {Kind::text, "hello"}}},
        {{file(path), text("x")}, {{Kind::fileURL, UrlText::fileURL(path)}, {Kind::text, "x"}}},
        {{file(files + "/missing.pdf")}, {}},
    };
    for (const auto& [list, expected] : cases) {
        // Cleared for each case so that the size check below counts this copy alone.
        board.writes.clear();
        model.copy(list);
        ASSERT_EQ(board.writes.size(), 1u);
        EXPECT_EQ(board.writes[0], expected);
    }
}

TEST_F(ShelfActingTest, RevealShowsOnlyTheFilesFoundInOneWindow) {
    const std::string a = makeFile("a.txt"), b = makeFile("b.txt");
    // Five items go in and one call with two URLs comes out, in the order given; the link, the
    // text and the missing file are passed over.
    model.reveal({file(a), link("https://example.org"), file(files + "/gone"), text("t"), file(b)});
    EXPECT_THAT(fileManager.shown, ElementsAre(ElementsAre(UrlText::fileURL(a), UrlText::fileURL(b))));
    model.reveal({link("https://example.org"), file(files + "/gone")});
    // Still one call: with no file found, the file manager is not asked at all.
    EXPECT_EQ(fileManager.shown.size(), 1u);
}

TEST_F(ShelfActingTest, ShareURLsLeaveTextsOut) {
    EXPECT_TRUE(model.shareURLs({text("a"), text("b")}).empty());
    EXPECT_THAT(model.shareURLs({text("a"), link("https://x.org")}),
                ElementsAre(PasteboardObject{Kind::url, "https://x.org"}));
}

// Counts through the steps: the accepted send gives one sent and no beep, the refused one adds a
// beep, and the last two calls change neither number.
TEST_F(ShelfActingTest, AirDropSendsBeepsWhenRefusedAndIsSilentWithoutTheService) {
    model.airDrop({text("a")});
    // A lone text is sent here, although shareURLs returns nothing for it.
    EXPECT_EQ(airDrop.sent.size(), 1u);
    airDrop.accepts = false;
    model.airDrop({text("a")});
    EXPECT_EQ(beep.beeps, 1);
    model.airDrop({file(files + "/gone")}); // nothing to send
    airDrop.isAvailable = false;
    model.airDrop({text("a")});
    EXPECT_EQ(beep.beeps, 1);
    EXPECT_EQ(airDrop.sent.size(), 1u);
}

TEST_F(ShelfActingTest, ADropOnTheSendingTargetIsRefusedWithoutTheServiceOrURLs) {
    auto textOnly = test::FakeItemProvider::make({Type::string}, "words");
    EXPECT_FALSE(model.airDropFrom({textOnly}));
    auto a = test::FakeItemProvider::make({Type::fileURL}, "file:///tmp/a");
    auto b = test::FakeItemProvider::make({Type::url}, "https://example.org");
    // Deferred providers hold their answers until finishLoads, which lets the test stop between
    // the two loads.
    a->deferred = b->deferred = true;
    // One provider with a URL is enough to accept the drop; the text among them is left out of
    // what is sent.
    EXPECT_TRUE(model.airDropFrom({a, textOnly, b}));
    a->finishLoads();
    queue.runUntilIdle();
    EXPECT_TRUE(airDrop.sent.empty()) << "sent only once every load is over";
    b->finishLoads();
    queue.runUntilIdle();
    EXPECT_THAT(airDrop.sent, ElementsAre(ElementsAre(PasteboardObject{Kind::fileURL, "file:///tmp/a"},
                                                      PasteboardObject{Kind::url, "https://example.org"})));
    airDrop.isAvailable = false;
    EXPECT_FALSE(model.airDropFrom({test::FakeItemProvider::make({Type::url}, "https://example.org")}));
}

// A missing file gives the default, empty payload. A present one gives its encoded URL plus its
// plain file name, spaces kept.
TEST_F(ShelfActingTest, WhatEachKindGivesWhenDraggedOut) {
    using DK = DragPayload::Kind;
    const std::string path = makeFile("Quarterly report.pdf");
    const std::vector<std::pair<ShelfItem, DragPayload>> cases = {
        {text("some text"), {DK::text, "some text", ""}},
        {link("https://example.org/x"), {DK::url, "https://example.org/x", ""}},
        {file(path), {DK::file, UrlText::fileURL(path), "Quarterly report.pdf"}},
        {file(files + "/gone.pdf"), {}},
    };
    for (const auto& [item, payload] : cases)
        EXPECT_EQ(model.itemProvider(item), payload);
    model.dragOut(file(files + "/gone.pdf"));
    EXPECT_TRUE(drag.drags.empty()) << "an empty payload starts no drag";
}

TEST_F(ShelfActingTest, TheItemMayGoWhileItIsDragged) {
    const ShelfItem t = text("dragged");
    model.items = {t};
    // This callback runs in the middle of the drag and removes the very item being dragged.
    drag.during = [&] { model.remove({t.id}); };
    // The argument is the element in the model's own list, not the copy t, so the removal takes
    // away what the caller passed in.
    model.dragOut(model.items()[0]);
    EXPECT_EQ(drag.drags.size(), 1u);
    EXPECT_TRUE(model.items().empty());
}

TEST_F(ShelfActingTest, OpeningCopiesATextAndOpensAnythingElseWhereItIs) {
    const std::string path = makeFile("notes.txt");
    model.open(text("copy me"));
    EXPECT_THAT(board.writes, ElementsAre(ElementsAre(PasteboardObject{Kind::text, "copy me"})));
    model.open(link("https://example.org"));
    model.open(file(path));
    model.open(file(files + "/gone.txt"));
    // The link is opened as it stands and the file as a file URL; the missing file never reaches
    // the opener.
    EXPECT_THAT(opener.opened, ElementsAre("https://example.org", UrlText::fileURL(path)));
}

TEST_F(ShelfActingTest, SelectedItemsComeInShelfOrder) {
    const ShelfItem a = text("a"), b = text("b"), c = text("c");
    model.items = {a, b, c};
    // The selection is a set of ids and keeps no shelf order, so a before c can only come from
    // walking the items.
    model.selection = {c.id, a.id};
    EXPECT_THAT(test::contents(model.selectedItems()), ElementsAre("a", "c"));
}

TEST_F(ShelfActingTest, TheAirDropWindowClosesThePanelsAndShowsTheFileManager) {
    model.openAirDropWindow();
    EXPECT_THAT(events, ElementsAre("closeAll"));
    EXPECT_EQ(fileManager.homes, 1);
}
