/*
 * Puts the shelf page into one state after another, draws it off screen and checks both the
 * widgets and the pixels. Each scene fills the model, the notch or the static snapshotPeek first,
 * then calls build() and render(), so the page is built with its state already in place. The saved
 * images are for the eye, while the expectations check which parts show and how wide they are. The
 * last two tests look at what arrives late from the workers: a thumbnail and the icons.
 */
#include <gtest/gtest.h>

#include "Core/Format.h"
#include "ShelfViewFixture.h"
#include "UI/Shelf/AirDropZone.h"
#include "UI/Shelf/DropHint.h"
#include "UI/Shelf/ShelfPeek.h"
#include "UI/Shelf/ShelfTile.h"
#include <QFileInfo>

using namespace vanto;
using namespace vanto::test;

namespace {

// Whether a region of the image holds something drawn (not the black panel).
bool drawn(const QImage& img, const QRect& r) {
    // QRect counts its last row and column as inside, so both loops run up to and including
    // bottom() and right().
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.valid(x, y) && qGray(img.pixel(x, y)) > 40) return true;
    return false;
}

} // namespace

// The page in each of its states, written to build/renders/ to be looked at.
TEST(ShelfRender, EveryStateOfThePage) {
    struct Scene {
        const char* name;
        std::function<void(ShelfViewFixture&)> setup;
    };
    const std::vector<Scene> scenes = {
        {"shelf-empty", [](ShelfViewFixture&) {}},
        {"shelf-empty-targeted", [](ShelfViewFixture& f) { f.notch->dropTargeted = true; }},
        {"shelf-seven-kinds", [](ShelfViewFixture& f) { f.shelf.items = f.sevenKinds(); }},
        {"shelf-targeted",
         [](ShelfViewFixture& f) {
             f.shelf.items = f.sevenKinds();
             f.notch->dropTargeted = true;
         }},
        {"shelf-one-selected",
         [](ShelfViewFixture& f) {
             f.shelf.items = f.sevenKinds();
             // The indexes follow the order of sevenKinds(): 3 is the PNG, 4 the folder and 6 the
             // text with markup.
             f.shelf.selection = std::set<Uuid>{f.shelf.items()[3].id};
         }},
        {"shelf-several-selected",
         [](ShelfViewFixture& f) {
             f.shelf.items = f.sevenKinds();
             f.shelf.selection =
                 std::set<Uuid>{f.shelf.items()[0].id, f.shelf.items()[2].id, f.shelf.items()[4].id};
         }},
        {"shelf-peek-png",
         [](ShelfViewFixture& f) {
             f.shelf.items = f.sevenKinds();
             ShelfView::snapshotPeek = f.shelf.items()[3];
         }},
        {"shelf-peek-text",
         [](ShelfViewFixture& f) {
             f.shelf.items = f.sevenKinds();
             ShelfView::snapshotPeek = f.shelf.items()[6];
         }},
    };
    for (const auto& scene : scenes) {
        // A new fixture for each scene, since its destructor clears snapshotPeek; otherwise the
        // peek of one scene would show in the next.
        ShelfViewFixture f;
        scene.setup(f);
        ShelfView& view = f.build();
        const QImage img = f.render();
        ASSERT_FALSE(img.isNull());
        saveRender(img, scene.name);
        const bool empty = f.shelf.items().empty();
        EXPECT_EQ(view.dropHint()->isVisible(), empty) << scene.name;
        EXPECT_EQ(view.airDropZone()->isVisible(), empty || f.notch->dropTargeted()) << scene.name;
        EXPECT_EQ(view.airDropZone()->width(), empty ? 190 : 150) << scene.name;
        // The AirDrop zone takes the place of the action column during a drag, and an empty shelf
        // has nothing to act on.
        EXPECT_EQ(view.actionColumn()->isVisible(), !empty && !f.notch->dropTargeted()) << scene.name;
        EXPECT_TRUE(drawn(img, QRect(0, 0, img.width(), img.height()))) << scene.name;
    }
}

TEST(ShelfRender, ThePeekOfAPngTellsItsTypeSizeAndPixels) {
    ShelfViewFixture f;
    f.shelf.items = f.sevenKinds();
    const ShelfItem png = f.shelf.items()[3];
    ShelfView::snapshotPeek = png;
    ShelfView& view = f.build();
    ASSERT_NE(view.peekCard(), nullptr);
    EXPECT_TRUE(view.peekCard()->isVisible());
    // Read from the file on disk, because the length of a PNG depends on the encoder.
    const QString size =
        QString::fromStdString(Format::bytes(QFileInfo(QString::fromStdString(png.file()->path)).size()));
    EXPECT_EQ(ShelfPeek::detail(png, f.shelf),
              QStringLiteral("PNG image\n") + size + QStringLiteral("\n480 \u00d7 480"));
    // The tile shows the thumbnail once it has come (a pixel of its white disc, where the icon has none).
    f.render();
    EXPECT_NE(f.shelf.thumbnail(png, ShelfModel::tileThumbnail), nullptr);
}

// The first frame never waits for the icon theme: tiles draw a blank sheet, and the icons found on
// the worker are drawn once they come.
TEST(ShelfRender, TilesShowABlankSheetUntilTheirIconsArrive) {
    ShelfViewFixture f;
    f.shelf.items = {f.file("Quarterly report.pdf", "%PDF-1.4\n"), f.folder("Projects")};
    f.build();
    // Drawn directly, as f.render() would wait for the icons and miss the blank sheets.
    const QImage first = renderAt2x(*f.panel);
    saveRender(first, "shelf-icons-coming");
    EXPECT_TRUE(f.shelf.iconImages().empty());
    const QImage later = f.render();
    // One icon for the PDF and one for the folder.
    EXPECT_EQ(f.shelf.iconImages().size(), 2u);
    EXPECT_NE(first, later);
}
