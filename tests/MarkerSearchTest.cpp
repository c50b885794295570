/*
 * Compares MarkerSearch with std::string_view::find, at every width from 0 up to widest(). One
 * test uses random windows of random text; the other cuts a known text at each position. Both
 * compare pointers, so a hit at the wrong place fails just as a missed one does.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Core/MarkerSearch.h"

using namespace vanto;

namespace {

// The answer the search must give: where std::string_view finds the marker, or null.
const char* expected(std::string_view text, std::string_view marker) {
    const auto at = text.find(marker);
    return at == std::string_view::npos ? nullptr : text.data() + at;
}

} // namespace

TEST(MarkerSearch, FindsTheFirstPlaceInEveryWindowOfRandomText) {
    // A small alphabet holding the marker's bytes makes near misses and overlapping hits common;
    // every start and length up to a few vector widths meets the loop's edges at each offset.
    struct Case {
        std::string marker;
        std::string alphabet;
    };
    const Case cases[] = {
        {"token_count", "tokn_cu\n\"{}"},
        {"kk", "k k"},
        {"aaaa", "ab"},
        {"x", "xyz"},
        {"ab", "abc"},
        {"_k", "_kx"},
        {"qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq", "q"},
    };
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    for (int width = 0; width <= int(MarkerSearch::widest()); ++width)
        for (const Case& c : cases) {
            const MarkerSearch search(c.marker, MarkerSearch::Width(width));
            for (int round = 0; round < 300; ++round) {
                std::string text(std::size_t(rng() % 400), ' ');
                // Between 1 and 40 percent of the characters come from the alphabet and the rest
                // are dots, which gives both sparse and crowded texts.
                const int density = 1 + int(rng() % 40);
                for (char& ch : text)
                    ch = int(rng() % 100) < density ? c.alphabet[rng() % c.alphabet.size()] : '.';
                // Random filling would hardly ever spell the long markers, so about a third of the
                // texts get one planted. The + 1 lets it end on the very last byte.
                if (rng() % 3 == 0 && text.size() > c.marker.size())
                    text.replace(rng() % (text.size() - c.marker.size() + 1), c.marker.size(), c.marker);
                for (std::size_t from = 0; from < std::min<std::size_t>(text.size(), 70); ++from) {
                    // The length runs from zero to all that is left, so a window may end inside a
                    // marker. The bytes behind it are still readable text, and a hit that reaches
                    // into them must not be reported.
                    const std::string_view window(text.data() + from,
                                                  text.size() - from - rng() % (text.size() - from + 1));
                    ASSERT_EQ(search.find(window.data(), window.size()), expected(window, c.marker))
                        << "width " << width << ", marker " << c.marker << " in \"" << window << "\"";
                }
            }
        }
}

TEST(MarkerSearch, EdgesOfTheText) {
    for (int width = 0; width <= int(MarkerSearch::widest()); ++width) {
        const MarkerSearch search("token_count", MarkerSearch::Width(width));
        const std::string hit = std::string(200, 'x') + "token_count";
        // The marker starts at 200 and is 11 bytes long: a head of 210 bytes has no hit, one of
        // 211 has. A tail cut at 200 starts with the marker, and one cut at 201 has lost it.
        for (std::size_t cut = 0; cut <= hit.size(); ++cut) {
            const std::string_view head(hit.data(), cut);
            ASSERT_EQ(search.find(head.data(), head.size()), expected(head, "token_count")) << cut;
            const std::string_view tail(hit.data() + cut, hit.size() - cut);
            ASSERT_EQ(search.find(tail.data(), tail.size()), expected(tail, "token_count")) << cut;
        }
        EXPECT_EQ(search.find(nullptr, 0), nullptr);
    }
    EXPECT_EQ(MarkerSearch("").find("abc", 3), expected("abc", ""));
}
