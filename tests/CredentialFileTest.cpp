/*
 * Reads and writes a credential file in a temporary folder through CredentialFile. The folder in
 * the item picks the file, and the tests look at the disk directly to check content, permissions
 * and replacement.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Linux/CredentialFile.h"
#include "TestEnv.h"

using namespace vanto;
namespace fs = std::filesystem;

namespace {
// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}
} // namespace

TEST(CredentialFile, ReadsTheTrimmedSecretOfTheFolder) {
    CredentialFile store;
    const std::string folder = test::makeTempDir("claude");
    const CredentialItem item{"Claude Code-credentials", folder};
    EXPECT_FALSE(store.secret(item));
    EXPECT_FALSE(store.account(item)) << "no item, no account";

    test::writeFile(CredentialFile::fileIn(folder), "\n  {\"claudeAiOauth\":{\"accessToken\":\"é\"}} \r\n");
    EXPECT_EQ(store.secret(item), "{\"claudeAiOauth\":{\"accessToken\":\"é\"}}");
    // The name is that of the effective user and appears only once the file exists.
    EXPECT_EQ(store.account(item), std::string(::getpwuid(::geteuid())->pw_name));

    // The bytes 0xff and 0xfe never occur in UTF-8, so the whole secret is refused.
    test::writeFile(CredentialFile::fileIn(folder), std::string("{\"a\":\"\xff\xfe\"}"));
    EXPECT_FALSE(store.secret(item)) << "not UTF-8";
}

TEST(CredentialFile, WritesAtomicallyForTheUserAlone) {
    CredentialFile store;
    const std::string folder = test::makeTempDir("claude");
    const std::string file = CredentialFile::fileIn(folder);
    test::writeFile(file, "old");
    ::chmod(file.c_str(), 0644);
    struct stat before {};
    ::stat(file.c_str(), &before);

    // The old file was made 0644 above, so 0600 afterwards shows that its mode is not carried
    // over.
    ASSERT_TRUE(store.setSecret({"s", folder}, "me", "{\"new\":true}"));
    EXPECT_EQ(test::readFile(file), "{\"new\":true}");
    EXPECT_EQ(modeOf(file), 0600u);
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino) << "replaced by rename, never rewritten in place";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary left";

    // A missing folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(store.setSecret({"s", folder + "/missing"}, "me", "x"));
    EXPECT_FALSE(fs::exists(folder + "/missing"));
}
