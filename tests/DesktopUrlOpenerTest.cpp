/*
 * Looks up whether an application handles a link's scheme, first against an explicit list of files
 * given to the static call, then through an opener object that finds its own files in the
 * sandboxed home.
 */
#include <gtest/gtest.h>

#include "Linux/DesktopUrlOpener.h"
#include "TestEnv.h"

using namespace vanto;

TEST(DesktopUrlOpener, KnowsWhichSchemesHaveAnApplication) {
    std::string dir = test::makeTempDir("apps");
    test::writeFile(dir + "/mimeinfo.cache",
                    "[MIME Cache]\nx-scheme-handler/zoommtg=Zoom.desktop;\ntext/plain=x.desktop;\n");
    // A removed association and an empty default both count as no handler: msteams and facetime
    // are named here, yet the lookup must say no.
    test::writeFile(dir + "/mimeapps.list",
                    "[Removed Associations]\nx-scheme-handler/msteams=teams.desktop;\n"
                    "[Default Applications]\nx-scheme-handler/facetime=\n");
    const std::vector<std::string> files{dir + "/mimeapps.list", dir + "/mimeinfo.cache",
                                         dir + "/missing.list"};
    EXPECT_TRUE(DesktopUrlOpener::schemeHasHandler("zoommtg", files));
    EXPECT_FALSE(DesktopUrlOpener::schemeHasHandler("msteams", files));
    EXPECT_FALSE(DesktopUrlOpener::schemeHasHandler("facetime", files));
    EXPECT_FALSE(DesktopUrlOpener::schemeHasHandler("", files));

    // The sandbox's own data folder is consulted first.
    test::writeFile(test::sandboxRoot() + "/home/.local/share/applications/mimeinfo.cache",
                    "[MIME Cache]\nx-scheme-handler/zoomus=Zoom.desktop;\n");
    DesktopUrlOpener opener;
    // The cache holds the scheme in lower case, so the link's capitals must not matter.
    EXPECT_TRUE(opener.hasApplicationFor("ZoomUS://zoom.us/join?confno=1"));
    EXPECT_TRUE(opener.hasApplicationFor("https://zoom.us/j/1"));
    EXPECT_FALSE(opener.hasApplicationFor("not a url"));
}
