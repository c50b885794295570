/*
 * Runs the built program as a separate process on a shelf file prepared by the test, then checks
 * the files it leaves behind. Three environment variables point the program at temporary folders,
 * so settings and data must be written before it starts. The test polls for the two result files,
 * stops the program and only then reads them.
 */
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Core/ShelfStorage.h"
#include "ShelfTestSupport.h"
#include "TestEnv.h"

using namespace vanto;
namespace fs = std::filesystem;

// The real program on the private desktop starts its shelf: the stored items less the expired ones
// and the unreadable ones, which are kept aside, written back.
TEST(ShelfAppProcess, TheApplicationStartsItsShelf) {
    const std::string runtime = test::makeTempDir("run");
    const std::string config = test::makeTempDir("config");
    const std::string data = test::makeTempDir("data");
    ::chmod(runtime.c_str(), 0700);
    test::writeFile(config + "/vanto/defaults.json", R"({"shelfExpiryDays": 3})");
    const std::string shelf = data + "/Vanto/shelf.json";
    // Times in the shelf file count seconds from a point 978307200 seconds after the system
    // clock's epoch.
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() -
                       978307200.0;
    // With an expiry of 3 days, the item one hour old stays and the one 5 days old goes. The third
    // entry has no valid id, which makes the file count as not wholly readable.
    const std::string original =
        "[{\"id\":\"0A0B0C0D-0000-4000-8000-000000000001\",\"kind\":{\"text\":{\"_0\":\"kept\"}},\"added\":" +
        std::to_string(now - 3600) +
        "},{\"id\":\"0A0B0C0D-0000-4000-8000-000000000002\",\"kind\":{\"text\":{\"_0\":\"expired\"}},\"added\":" +
        std::to_string(now - 5 * 86400) + "},{\"id\":\"not a uuid\"}]";
    test::writeFile(shelf, original);

    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(data));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTO_BINARY_DIR "/src/vanto"), {});
    ASSERT_TRUE(p.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    // The file read is moved aside first, then the list is written anew.
    while (t.elapsed() < 10000 && !(fs::exists(shelf + ".unreadable") && fs::exists(shelf))) QThread::msleep(20);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(5000));

    // Read back with 60 in place of 3, so the 5-day-old item is absent because the program dropped
    // it, not because this load did.
    EXPECT_EQ(test::contents(ShelfStorage(shelf, 60).load()), std::vector<std::string>{"kept"});
    // The file set aside is the input byte for byte, expired and unreadable entries included.
    EXPECT_EQ(test::readFile(shelf + ".unreadable"), original);
    EXPECT_TRUE(p.readAllStandardError().contains("Vanto: the shelf file could not be read whole"));
}
