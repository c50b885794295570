/*
 * Starts the built program as a child process inside a Sandbox, then checks its exit code, its
 * output lines and its files. kScenes drives nearly everything: expectedLines, expectedFiles and
 * the picture checks all read it, so a changed scene is changed there once. Pictures hold two
 * pixels per point, which is why the probes halve what they measure. The Sandbox plants the user's
 * files before the run, and expectUserFilesUntouched compares them afterwards.
 */
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestEnv.h"

namespace fs = std::filesystem;

// The real program in --snapshots mode, in fresh HOME, XDG and temporary folders and without a
// display: what it prints, the pictures it writes (probed for the black shape, no golden images)
// and what it leaves alone.
namespace {

// A compact shape is 32 points high, a banner 82 and an open panel 210; see expectedHeight.
enum class Shape { compact, banner, open };

// The height is that of the whole picture, not of the black shape: 01-closed is 120 points, so 240
// pixels, while its shape takes up only the top 32 points.
struct SceneShape {
    const char* name;
    int height;   // points
    Shape shape;  // which row and radius the probes use
    double width; // the black shape's width in points
};

// The shapes on the 185 by 32 demo notch, for a home row of medium cards.
const SceneShape kScenes[] = {
    {"01-closed", 120, Shape::compact, 185},
    {"02-music-beside", 120, Shape::compact, 265},
    {"03-volume", 120, Shape::compact, 333},
    {"04-brightness", 120, Shape::compact, 333},
    {"05-charging", 160, Shape::banner, 400},
    {"06-airpods", 160, Shape::banner, 400},
    {"07-meeting", 160, Shape::banner, 400},
    {"08-home", 300, Shape::open, 780},
    {"09-shelf", 300, Shape::open, 780},
    {"10-shelf-empty", 300, Shape::open, 780},
    {"11-timer-beside", 120, Shape::compact, 301},
    {"12-home-timer", 300, Shape::open, 682},
    {"13-home-all-widgets", 300, Shape::open, 780},
    {"14-home-calendar-tasks-awake", 300, Shape::open, 756},
    {"15-home-ai", 300, Shape::open, 780},
    {"15b-home-ai-small", 300, Shape::open, 780},
    {"16-awake-beside", 120, Shape::compact, 293},
    {"17-task-due", 160, Shape::banner, 400},
    {"18-shelf-previews", 300, Shape::open, 780},
    {"19-shelf-peek", 300, Shape::open, 780},
};

// Must match the demo note to the byte. It has 84 of them, with no line break at the end, and
// expectDemoFiles checks that number too.
constexpr const char* kNotes =
    "Shopping\n- oat milk\n- coffee beans\n- lemons\n\nCall the plumber about the kitchen tap.";

// The user's own files, in non-default states the run must not disturb.
constexpr const char* kUserSettings = "{\n  \"aiLimits\": [\"weekly\"],\n  \"aiTools\": [\"codex\"],\n  "
                                      "\"widgetSizes\": {\"mirror\": \"small\"},\n"
                                      "  \"widgets\": [\"media\", \"calendar\", \"tasks\", \"battery\", "
                                      "\"timer\"],\n  \"widgetsVersion\": 4\n}\n";
// Compared as raw text, like the settings above, so saving the same content again in another
// layout would count as a change.
constexpr const char* kUserShelf = "[{\"id\":\"0A0B0C0D-0000-4000-8000-000000000001\",\"kind\":{\"text\":{\"_"
                                   "0\":\"mine\"}},\"added\":757000000}]";

// Each path is built from the ones above it, so the order of the members matters.
struct Sandbox {
    std::string root = vanto::test::makeTempDir("snap");
    std::string home = root + "/home";
    std::string tmp = root + "/tmp";
    std::string settings = home + "/.config/vanto/defaults.json";
    // The data folder is spelt with a capital V and the settings folder without one; on a
    // case-sensitive file system those are different names.
    std::string shelf = home + "/.local/share/Vanto/shelf.json";
    std::string demo = tmp + "/vanto-demo-shelf";

    Sandbox() {
        fs::create_directories(tmp);
        // XDG_RUNTIME_DIR has to belong to the user alone, hence the mode set on the next line.
        fs::create_directories(root + "/run");
        ::chmod((root + "/run").c_str(), 0700);
        // No step here makes the folders under home, so writeFile has to create them on the way.
        vanto::test::writeFile(settings, kUserSettings);
        vanto::test::writeFile(shelf, kUserShelf);
    }

    QProcessEnvironment environment() const {
        // Starts from the real environment so that things such as library paths stay. What could
        // lead to the tester's own desktop, session bus or tool folders is then taken out, and the
        // folder variables are pointed into the sandbox.
        auto env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                                 "CLAUDE_CONFIG_DIR", "CODEX_HOME"})
            env.remove(QString::fromLatin1(name));
        auto set = [&](const char* name, const std::string& value) {
            env.insert(QString::fromLatin1(name), QString::fromStdString(value));
        };
        set("HOME", home);
        set("XDG_CONFIG_HOME", home + "/.config");
        set("XDG_DATA_HOME", home + "/.local/share");
        set("XDG_CACHE_HOME", home + "/.cache");
        set("XDG_RUNTIME_DIR", root + "/run");
        set("TMPDIR", tmp);
        return env;
    }

    // Returns without waiting for the program, which lets a test stop it midway. An empty cwd
    // means the sandbox root.
    void start(QProcess& p, const QStringList& args, const std::string& cwd = {}) const {
        p.setProcessEnvironment(environment());
        p.setWorkingDirectory(QString::fromStdString(cwd.empty() ? root : cwd));
        p.start(QStringLiteral(VANTO_BINARY_DIR "/src/vanto"), args);
    }

    struct Result {
        // Stays -1 unless run fills it in, so a missing result can't pass for success.
        int status = -1;
        std::string out;
    };
    // Waits up to a minute and keeps standard output only. The checks are EXPECT and not ASSERT
    // because a function that returns a value can't use ASSERT.
    Result run(const QStringList& args, const std::string& cwd = {}) const {
        QProcess p;
        start(p, args, cwd);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        return {p.exitCode(), p.readAllStandardOutput().toStdString()};
    }

    void expectUserFilesUntouched() const {
        EXPECT_EQ(vanto::test::readFile(settings), kUserSettings);
        EXPECT_EQ(vanto::test::readFile(shelf), kUserShelf);
        // Nothing was written beside them either (no temporary or set-aside file).
        EXPECT_EQ(
            std::distance(fs::directory_iterator(fs::path(settings).parent_path()), fs::directory_iterator{}),
            1);
        // The one entry is the planted file itself; anything left beside it would make two.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(fs::path(shelf).parent_path()), fs::directory_iterator{}),
            1);
    }
};

// One line per scene in table order: "✓ 01-closed.png" for a written picture, "✗ 01-closed" for a
// failed one.
std::string expectedLines(const char* mark, bool withExtension) {
    std::string out;
    for (const auto& s : kScenes)
        out += std::string(mark) + " " + s.name + (withExtension ? ".png\n" : "\n");
    return out;
}

std::vector<std::string> fileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order, so both this list and the expected one
    // are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> expectedFiles() {
    std::vector<std::string> names;
    for (const auto& s : kScenes)
        names.push_back(std::string(s.name) + ".png");
    std::sort(names.begin(), names.end());
    return names;
}

bool nearBlack(QRgb px) {
    // The brightest channel decides: (11, 11, 11) counts as black, (0, 0, 12) doesn't.
    return std::max({qRed(px), qGreen(px), qBlue(px)}) < 12;
}

// The black shape's extent on a row: first and last near-black pixel (nothing else drawn is that dark).
std::pair<int, int> blackSpan(const QImage& img, int y) {
    // Both stay -1 when the row has no black at all. Lighter pixels between the first and the last
    // black one don't matter, so content drawn on the shape leaves its measured width alone.
    int left = -1, right = -1;
    for (int x = 0; x < img.width(); ++x) {
        if (!nearBlack(img.pixel(x, y))) continue;
        if (left < 0) left = x;
        right = x;
    }
    return {left, right};
}

// Searches upwards from the bottom, so the first hit is the lower edge whatever is drawn above it.
// Gives -1 for a column without black.
int lowestBlack(const QImage& img, int x) {
    for (int y = img.height() - 1; y >= 0; --y)
        if (nearBlack(img.pixel(x, y))) return y;
    return -1;
}

double expectedHeight(Shape shape) {
    return shape == Shape::compact ? 32 : shape == Shape::banner ? 82 : 210;
}

void expectShape(const QImage& img, const SceneShape& s) {
    SCOPED_TRACE(s.name);
    // Pixel row 20 is 10 points down, inside the 32 points of a compact shape. Row 80 is 40 points
    // down, which would miss a compact shape but lies within a banner or an open panel.
    const int row = s.shape == Shape::compact ? 20 : 80;
    const auto [left, right] = blackSpan(img, row);
    // Leaves only this helper; the caller goes on to the next scene.
    ASSERT_GE(left, 0);
    // For 01-closed, 185 points are 370 pixels. Centred in 2200 that is 915 to 1284, and (1284 -
    // 915 + 1) / 2 gives 185 again. The + 1 is there because both end pixels belong to the shape.
    EXPECT_NEAR((right - left + 1) / 2.0, s.width, 1.5);
    EXPECT_NEAR((left + right) / 2.0, img.width() / 2.0, 2); // centred
    // The bottom edge under the notch, where no content reaches down.
    EXPECT_NEAR((lowestBlack(img, img.width() / 2) + 1) / 2.0, expectedHeight(s.shape), 1.5);
}

bool opaque(const QImage& img) {
    if (!img.hasAlphaChannel()) return true;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 255) return false;
    return true;
}

int differingPixels(const QImage& a, const QImage& b) {
    // Pictures of different sizes can't be compared pixel by pixel, so they count as differing
    // everywhere.
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

void expectDemoFiles(const std::string& demo) {
    struct stat st {};
    // lstat looks at the entry itself, so a link to a folder would fail the next check where stat
    // would let it through.
    ASSERT_EQ(::lstat(demo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(vanto::test::readFile(demo + "/Notes.txt"), kNotes);
    EXPECT_EQ(vanto::test::readFile(demo + "/Notes.txt").size(), 84u);
    // These files need only exist under their names: each holds the four letters "demo" and no
    // real document.
    for (const char* name : {"Holiday plan.pdf", "Invoice 0042.pdf", "Trip photos.zip"})
        EXPECT_EQ(vanto::test::readFile(demo + "/" + name), "demo") << name;
    const QImage logo(QString::fromStdString(demo + "/Logo final.png"));
    ASSERT_EQ(logo.size(), QSize(480, 480));
    // The sun in the upper half, the dark hill along the bottom.
    const QColor sun = logo.pixelColor(240, 220), hill = logo.pixelColor(240, 470);
    // Bounds, not exact colours, so a slight change of shade still passes.
    EXPECT_GT(sun.red(), 230);
    EXPECT_GT(sun.green(), 200);
    EXPECT_LT(hill.red(), 110);
    EXPECT_LT(hill.green(), 80);
}

} // namespace

TEST(SnapshotsRun, RendersTheTwentyScenesAndLeavesTheUsersFilesAlone) {
    const Sandbox box;
    // Neither out nor pictures exists yet, so the program has to make both levels.
    const std::string out = box.root + "/out/pictures";
    const auto first = box.run({QStringLiteral("--snapshots"), QString::fromStdString(out)});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, expectedLines("✓", true));
    ASSERT_EQ(fileNames(out), expectedFiles());

    std::map<std::string, QImage> images;
    for (const auto& s : kScenes) {
        const QImage img(QString::fromStdString(out + "/" + s.name + ".png"));
        // Every picture is 1100 points wide, so 2200 pixels; 08-home with its 300 points is 600
        // pixels high.
        ASSERT_EQ(img.size(), QSize(2200, 2 * s.height)) << s.name;
        EXPECT_TRUE(opaque(img)) << s.name;
        expectShape(img, s);
        images[s.name] = img;
    }
    // All pairs but the first share their shape and width in kScenes, so expectShape can't tell
    // them apart. Only the drawn content can, and more than 400 pixels of it must differ.
    const std::pair<const char*, const char*> mustDiffer[] = {{"01-closed", "02-music-beside"},
                                                              {"03-volume", "04-brightness"},
                                                              {"09-shelf", "10-shelf-empty"},
                                                              {"15-home-ai", "15b-home-ai-small"},
                                                              {"18-shelf-previews", "19-shelf-peek"}};
    for (const auto& [a, b] : mustDiffer)
        EXPECT_GT(differingPixels(images[a], images[b]), 400) << a << " / " << b;
    box.expectUserFilesUntouched();
    expectDemoFiles(box.demo);

    // Again into the same folder: the same twenty files, replaced.
    const auto second = box.run({QStringLiteral("--snapshots"), QString::fromStdString(out)});
    EXPECT_EQ(second.out, expectedLines("✓", true));
    EXPECT_EQ(fileNames(out), expectedFiles());
    box.expectUserFilesUntouched();
}

// Killed in the middle of the scenes that change the home row and the shelf, nothing of the
// user's has been written.
TEST(SnapshotsRun, AKilledRunLeavesTheUsersFilesAlone) {
    const Sandbox box;
    QProcess p;
    box.start(p, {QStringLiteral("--snapshots"), QString::fromStdString(box.root + "/out")});
    ASSERT_TRUE(p.waitForStarted(5000));
    QByteArray seen;
    // Eight lines mean that eight of the twenty scenes are reported, up to 08-home. The loop also
    // ends if the program stops early, and the ASSERT after it catches that.
    while (seen.count('\n') < 8 && p.state() == QProcess::Running) {
        p.waitForReadyRead(10000);
        seen += p.readAllStandardOutput();
    }
    ASSERT_GE(seen.count('\n'), 8);
    // On Linux this is SIGKILL, which leaves the program no chance to put anything back. The files
    // can only be intact if they were never changed.
    p.kill();
    ASSERT_TRUE(p.waitForFinished(5000));
    box.expectUserFilesUntouched();
}

TEST(SnapshotsRun, AnUnwritableFolderFailsEverySceneButTheRunEndsWell) {
    const Sandbox box;
    // A folder can't be made beneath an ordinary file, not even by root, whom mere permission bits
    // wouldn't stop.
    vanto::test::writeFile(box.root + "/plain", "a file, not a folder");
    const auto r = box.run({QStringLiteral("--snapshots"), QString::fromStdString(box.root + "/plain/out")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expectedLines("✗", false));
}

TEST(SnapshotsRun, WithoutAFolderItWritesIntoSnapshotsHere) {
    const Sandbox box;
    // Apart from the sandbox root, where run would otherwise start the program, so the pictures
    // show that the working directory decides.
    const std::string cwd = vanto::test::makeTempDir("cwd");
    const auto r = box.run({QStringLiteral("--snapshots")}, cwd);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expectedLines("✓", true));
    EXPECT_EQ(fileNames(cwd + "/snapshots"), expectedFiles());
}
