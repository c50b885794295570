/*
 * Gathers candidate folders from the environment and the home folder, then keeps those that exist
 * on disk. claudeRoots collects its candidates first and filters them in a second pass, so their
 * order decides the order of the result. codexRoot settles on one base folder and tests only that.
 * File-system errors land in error codes and count as "not there".
 */
#include "Features/LogReader.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace vanto {

namespace fs = std::filesystem;

namespace {

fs::path homeFolder() {
    // An unset or empty HOME falls through to the password database. With neither, the path is
    // empty, and callers test for that before appending, or the result would be relative to the
    // working directory.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

bool existsAt(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// Two spellings of one folder compare equal once "." and ".." and repeated or trailing slashes are gone.
std::string standardized(const fs::path& p) {
    // Works on the text alone: "/u/x/../.claude/projects/" becomes "/u/.claude/projects", but
    // links are not resolved, so a link and its target count as two folders.
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Home entries named .claude or .claude-*, in name order: a folder listing has no stable order here.
std::vector<fs::path> claudeHomeEntries(const fs::path& home) {
    std::vector<fs::path> out;
    if (home.empty()) return out;
    std::error_code ec;
    fs::directory_iterator it(home, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name == ".claude" || name.rfind(".claude-", 0) == 0) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

std::vector<fs::path> LogReader::claudeRoots() {
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("CLAUDE_CONFIG_DIR")) {
        std::string value = env;
        std::size_t start = 0;
        // For "a,,b" the pieces start at 0, 2 and 3; the middle one has its comma at its own start
        // and is skipped. After the last piece start becomes 5, past the size of 4, which ends the
        // loop.
        while (start <= value.size()) {
            std::size_t comma = value.find(',', start);
            if (comma == std::string::npos) comma = value.size();
            if (comma > start) candidates.emplace_back(value.substr(start, comma - start));
            start = comma + 1;
        }
    }
    const fs::path home = homeFolder();
    if (!home.empty()) candidates.push_back(home / ".config/claude");
    for (auto& p : claudeHomeEntries(home)) candidates.push_back(std::move(p));

    std::vector<fs::path> roots;
    std::vector<std::string> seen;
    for (const auto& c : candidates) {
        fs::path projects = c / "projects";
        if (!existsAt(projects)) continue;
        std::string key = standardized(projects);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(std::move(key));
        roots.push_back(std::move(projects));
    }
    return roots;
}

std::optional<fs::path> LogReader::codexRoot() {
    fs::path base;
    if (const char* env = std::getenv("CODEX_HOME")) {
        base = env;
    } else {
        const fs::path home = homeFolder();
        if (home.empty()) return std::nullopt;
        base = home / ".codex";
    }
    fs::path sessions = base / "sessions";
    if (!existsAt(sessions)) return std::nullopt;
    return sessions;
}

} // namespace vanto
