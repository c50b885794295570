/*
 * Keeps a test process away from the user's own files by giving it a temporary home of its own.
 * Setup makes the folder and points the environment at it, the helpers work below it, and teardown
 * removes it. All of them share one root path, which is empty until setup has run.
 */
#include "TestEnv.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vanto::test {

namespace {
std::string& root() {
    static std::string r;
    return r;
}
} // namespace

void setUpSandbox() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vanto-test-XXXXXX";
    // mkdtemp replaces the X's in place, so the string then holds the real path.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    root() = tmpl;
    const std::string home = root() + "/home";
    const char* dirs[][2] = {{"HOME", "/home"},
                             {"XDG_CONFIG_HOME", "/home/.config"},
                             {"XDG_DATA_HOME", "/home/.local/share"},
                             {"XDG_CACHE_HOME", "/home/.cache"},
                             {"XDG_STATE_HOME", "/home/.local/state"},
                             {"TMPDIR", "/tmp"}};
    for (auto& d : dirs) {
        fs::create_directories(root() + d[1]);
        ::setenv(d[0], (root() + d[1]).c_str(), 1);
    }
    // Qt wants a private runtime folder; the desktop's sockets are reached by address, not here.
    if (!std::getenv("XDG_RUNTIME_DIR") || !*std::getenv("XDG_RUNTIME_DIR")) {
        fs::create_directories(root() + "/run");
        fs::permissions(root() + "/run", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", (root() + "/run").c_str(), 1);
    }
    ::unsetenv("CLAUDE_CONFIG_DIR");
    ::unsetenv("CODEX_HOME");
}

void tearDownSandbox() {
    // Setting the variable to any value, even an empty one, keeps the folders.
    if (root().empty() || std::getenv("VANTO_KEEP_TEST_DIRS")) return;
    // With an error code, a failed removal does not throw.
    std::error_code ec;
    fs::remove_all(root(), ec);
}

const std::string& sandboxRoot() { return root(); }

std::string makeTempDir(const std::string& prefix) {
    // One counter for all prefixes: "a" then "b" gives a-0 and b-1.
    static std::atomic<int> counter{0};
    std::string p = root() + "/tmp/" + prefix + "-" + std::to_string(counter++);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void writeFile(const std::string& path, const std::string& contents) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << contents;
}

std::string readFile(const std::string& path) {
    // A file that can't be opened reads as an empty string.
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

} // namespace vanto::test
