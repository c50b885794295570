/*
 * Pins down the plain values beneath the shelf: how an item's title and content comparison follow
 * from its kind, and how ids and URLs are read from and written to text. The tests share no state;
 * each builds its values directly or through the small helpers and checks the results at once.
 * Paths and bookmark bytes are mere data here, so nothing has to exist on disk.
 */
#include <gtest/gtest.h>

#include "Core/ShelfItem.h"
#include "Core/UrlText.h"
#include "Core/Uuid.h"

using namespace vanto;

namespace {
// Each call draws a new random id, so two items built from the same text have the same content and
// still differ under ==.
ShelfItem text(const std::string& t) { return ShelfItem(Uuid::random(), ShelfItem::Text{t}, {}); }
ShelfItem link(const std::string& u) { return ShelfItem(Uuid::random(), ShelfItem::Link{u}, {}); }
ShelfItem file(const std::string& p, Bytes b = {1, 2}) { return ShelfItem(Uuid::random(), ShelfItem::File{b, p}, {}); }
} // namespace

TEST(ShelfItem, Titles) {
    struct Case {
        ShelfItem item;
        std::string title;
    };
    // A link's title is its host without user, port or brackets, or the whole string where there
    // is no host, as with mailto. A file's title is the last path component, with a trailing slash
    // ignored and the root left as "/".
    const Case cases[] = {
        {text("Groceries\nmilk"), "Groceries"},
        {text("\n\n  Call Bob  "), "Call Bob"},
        {text("   \nfoo"), ""}, // the first non-empty line holds only blanks
        {text("\n\r\n\n"), "\n\r\n\n"},   // only line breaks: the text itself
        {text("\r\nfirst\r\nsecond"), "first"},
        {text("one\u2028two"), "one"},
        {text("\u00a0\tpadded\u3000\nx"), "padded"}, // no-break space, tab and ideographic space are blanks
        {text("a\vb"), "a"},                         // U+000B separates lines
        {text("  \u2029"), ""},
        {text(""), ""},
        {file("/Users/me/Report.pdf"), "Report.pdf"},
        {file("/Users/me/Folder/"), "Folder"},
        {file("/"), "/"},
        {link("https://example.org/a/b?c=d"), "example.org"},
        {link("https://user:pw@sub.example.org:8443/x"), "sub.example.org"},
        {link("https://xn--bcher-kva.example/%C3%BC"), "xn--bcher-kva.example"},
        {link("https://caf%C3%A9.example/"), "caf%C3%A9.example"}, // the host as written
        {link("https://[::1]:8080/"), "::1"},
        {link("mailto:someone@example.org"), "mailto:someone@example.org"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.item.title(), c.title);
}

TEST(ShelfItem, SameContentIgnoresBookmarkIdAndTimeButEqualityDoesNot) {
    const ShelfItem a = file("/tmp/a.txt", {1});
    const ShelfItem b = file("/tmp/a.txt", {2});
    EXPECT_TRUE(a.sameContent(b));
    EXPECT_NE(a, b);
    ShelfItem copy = a;
    EXPECT_EQ(copy, a);
    // The copy keeps the id and time of a, so the bookmark bytes are the one difference left to
    // explain the inequality.
    copy.kind = ShelfItem::File{{9}, "/tmp/a.txt"};
    EXPECT_NE(copy, a); // equal paths, different bookmark bytes

    EXPECT_TRUE(link("https://a.org").sameContent(link("https://a.org")));
    EXPECT_FALSE(link("https://a.org").sameContent(link("https://a.org/")));
    EXPECT_TRUE(text("x").sameContent(text("x")));
    EXPECT_FALSE(text("https://a.org").sameContent(link("https://a.org")));
    EXPECT_FALSE(file("/a").sameContent(text("/a")));
}

TEST(Uuid, FormatsUpperCaseAndReadsEitherCase) {
    const Uuid u = Uuid::random();
    const std::string s = u.string();
    ASSERT_EQ(s.size(), 36u);
    // Groups of 8 and 4 digits with a hyphen after each fill positions 0 to 13, which puts the
    // version digit at 14.
    EXPECT_EQ(s[14], '4'); // version 4
    EXPECT_EQ(Uuid::parse(s), u);
    std::string lower = s;
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    EXPECT_EQ(Uuid::parse(lower), u);
    EXPECT_NE(Uuid::random(), u);
    // In turn: empty, one digit short, one too many, 36 characters with a hyphen missing, a
    // non-hex letter, and braces in place of digits.
    for (const char* bad : {"", "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF",
                            "E621E1F8C36C-495A-93FC-0C247A3E6E5F0", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                            "{621E1F8-C36C-495A-93FC-0C247A3E6E5}"})
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    EXPECT_EQ(Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")->string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

TEST(UrlText, ReadsSchemesHostsAndFilePaths) {
    EXPECT_TRUE(UrlText::isValid("https://example.org/a?b=c#d"));
    EXPECT_TRUE(UrlText::isValid("mailto:a@b.c"));
    EXPECT_TRUE(UrlText::isValid("https://a.org/%20x"));
    for (const char* bad : {"", "https://a b", "https://a.org/\n", "https://a.org/%2", "https://a.org/%zz",
                            "https://a.org/\"q\"", "https://caf\xc3\xa9.org"})
        EXPECT_FALSE(UrlText::isValid(bad)) << bad;

    // The scheme comes back in the case it was written in, while isFileURL ignores case.
    EXPECT_EQ(UrlText::scheme("HTTPS://a.org"), "HTTPS");
    EXPECT_EQ(UrlText::scheme("no scheme here"), std::nullopt);
    EXPECT_EQ(UrlText::host("file:///tmp/x"), std::nullopt);
    EXPECT_TRUE(UrlText::isFileURL("FILE:///tmp"));
    EXPECT_FALSE(UrlText::isFileURL("https://a.org"));

    EXPECT_EQ(UrlText::filePath("file:///tmp/a%20b/c.txt"), "/tmp/a b/c.txt");
    EXPECT_EQ(UrlText::filePath("file://localhost/tmp/dir/"), "/tmp/dir");
    EXPECT_EQ(UrlText::filePath("file:///"), "/");
    EXPECT_EQ(UrlText::filePath("https://a.org/x"), std::nullopt);
    // The "%" has to be escaped too: "100%" becomes "100%25", or decoding could not give back the
    // same path.
    const std::string odd = "/tmp/100% #1?/é";
    EXPECT_EQ(UrlText::fileURL(odd), "file:///tmp/100%25%20%231%3F/%C3%A9");
    EXPECT_EQ(UrlText::filePath(UrlText::fileURL(odd)), odd);
}
