/*
 * Runs PlainJsonWalk over short texts and compares the events it reports, written out as one
 * string. The walker calls the Recorder for each key, value and bracket and asks ignoring()
 * whether the contents of the current container are wanted. A text outside the form it handles
 * makes run() return false, and walk() then drops whatever events came before the failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/PlainJsonWalk.h"

using namespace vanto;

namespace {

// Writes down every event; ignores the contents of any value under the key "skip".
struct Recorder {
    std::string events;
    // One entry for each open container, on top of a base entry that keeps back() valid outside
    // them all. An entry is true when that container's contents are ignored.
    std::vector<bool> skipping{false};
    bool nextSkips = false;

    bool start_object(std::size_t) { return open("{"); }
    bool end_object() { return close("}"); }
    bool start_array(std::size_t) { return open("["); }
    bool end_array() { return close("]"); }
    bool keyView(std::string_view k) {
        events += "k:" + std::string(k) + " ";
        nextSkips = k == "skip";
        return true;
    }
    bool text(std::string_view v) { return scalar("s:" + std::string(v)); }
    bool boolean(bool v) { return scalar(v ? "true" : "false"); }
    bool null() { return scalar("null"); }
    bool number_integer(std::int64_t v) { return scalar("i:" + std::to_string(v)); }
    bool number_unsigned(std::uint64_t v) { return scalar("u:" + std::to_string(v)); }
    bool number_float(double v, const std::string&) {
        char b[40];
        // 17 significant digits tell any two doubles apart, so 0.1 is written as
        // 0.10000000000000001 and negative zero keeps its sign.
        std::snprintf(b, sizeof b, "f:%.17g", v);
        return scalar(b);
    }
    bool ignoring() const { return skipping.back(); }

private:
    bool open(const char* what) {
        events += std::string(what) + " ";
        // A container is ignored if the one around it is, or if its key was "skip". For
        // {"skip":[1,2],"n":3} the array pushes true, its bracket events are still written, and
        // closing it uncovers the object's false again for "n".
        skipping.push_back(skipping.back() || std::exchange(nextSkips, false));
        return true;
    }
    bool close(const char* what) {
        skipping.pop_back();
        events += std::string(what) + " ";
        return true;
    }
    bool scalar(const std::string& what) {
        nextSkips = false;
        events += what + " ";
        return true;
    }
};

// The events of a walk, or "not read".
std::string walk(std::string_view text) {
    Recorder r;
    return PlainJsonWalk(text, r).run() ? r.events : "not read";
}

} // namespace

TEST(PlainJsonWalk, EventsOfWhatItReads) {
    // Worth noting: -0 is an integer and loses its sign while -0.0 keeps it, a repeated key is
    // reported each time, and a number too large for 64 bits passes inside an ignored array.
    const std::pair<std::string, std::string> cases[] = {
        {R"({})", "{ } "},
        {R"( {"a" : [1, -2, 3.5, -0, -0.0, 0.1] } )",
         "{ k:a [ u:1 i:-2 f:3.5 i:0 f:-0 f:0.10000000000000001 ] } "},
        {R"({"a":"x","a":true,"b":null,"c":false,"":""})", "{ k:a s:x k:a true k:b null k:c false k: s: } "},
        {R"({"skip":{"deep":[1,{"x":"y"}]},"after":1})", "{ k:skip { } k:after u:1 } "},
        {R"({"skip":[1,2],"n":999999999999999999})", "{ k:skip [ ] k:n u:999999999999999999 } "},
        {R"({"skip":[10000000000000000000000,-0.5]})", "{ k:skip [ ] } "},
        {"{\"a\":1}\r\n\t ", "{ k:a u:1 } "},
    };
    for (const auto& [text, events] : cases)
        EXPECT_EQ(walk(text), events) << text;
}

TEST(PlainJsonWalk, LeavesToTheGeneralParserWhatItCannotReadExactly) {
    // Valid documents outside the plain form, then invalid ones: neither is read, both go on.
    const std::string deep = R"({"skip":)" + std::string(64, '[') + std::string(64, ']') + "}";
    // Up to 64 arrays inside the object are read and 65 are not, so nesting is counted in ignored
    // values too.
    const std::string deeper = R"({"skip":)" + std::string(65, '[') + std::string(65, ']') + "}";
    EXPECT_NE(walk(deep), "not read");
    // Numbers of 19 digits are refused even where they would fit 64 bits. A plain value under
    // "skip" is still read in full, so 1e2 fails there, and broken syntax fails inside an ignored
    // object as well.
    const std::string cases[] = {
        deeper,
        R"({"a":"\n"})",
        R"({"a":"\u0041"})",
        "{\"a\":\"\xc3\xa9\"}",
        R"({"skip":1e2})",
        R"({"a":1E2})",
        R"({"a":1000000000000000000})",
        R"({"a":-1000000000000000000})",
        "{\"a\":1." + std::string(300, '1') + "}",
        R"([1])",
        R"("x")",
        "",
        R"({"a":1}x)",
        R"({"a":1,})",
        R"({"a" 1})",
        R"({"a":01})",
        R"({"a":1.})",
        R"({"a":.5})",
        R"({"a":-})",
        R"({"a":+1})",
        R"({"a":tru})",
        R"({"a":nul})",
        R"({"a":[1,]})",
        R"({"a":[1 2]})",
        R"({"skip":{"x"}})",
        "{\"a\":\"x\ty\"}",
        R"({"a":"x)",
        R"({"a":1)",
        "{\"a\":1\v}",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(walk(text), "not read") << text;
}
