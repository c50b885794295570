#pragma once

#include <chrono>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Core/Log.h"
#include "Core/ShelfStorage.h"

namespace vanto {
// Readable failures for shelf items.
inline void PrintTo(const ShelfItem& i, std::ostream* os) {
    *os << i.id.string() << " ";
    if (const auto* f = i.file()) *os << "file(" << f->path << ", " << f->bookmark.size() << " bytes)";
    if (const auto* l = i.link()) *os << "link(" << l->url << ")";
    if (const auto* t = i.text()) *os << "text(" << t->text << ")";
    *os << " @" << std::chrono::duration_cast<std::chrono::nanoseconds>(i.added.time_since_epoch()).count();
}
} // namespace vanto

namespace vanto::test {

// 1 January 2001 plus the seconds: the shelf file's own time scale.
inline ShelfStorage::TimePoint ref(double s) {
    using namespace std::chrono;
    const double whole = std::floor(s);
    return ShelfStorage::TimePoint(duration_cast<system_clock::duration>(
        seconds(978307200 + static_cast<long long>(whole)) + nanoseconds(std::llround((s - whole) * 1e9))));
}

// The display value of each item: its text, URL or path.
inline std::vector<std::string> contents(const std::vector<ShelfItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(i.text() ? i.text()->text : i.link() ? i.link()->url : i.file()->path);
    return out;
}

// Collects log lines for the life of the object.
struct LogCapture {
    std::vector<std::string> lines;
    Log::Sink old = Log::setSink([this](const std::string& l) { lines.push_back(l); });
    ~LogCapture() { Log::setSink(old); }
};

} // namespace vanto::test
