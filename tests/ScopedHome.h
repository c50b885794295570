#pragma once

#include <cstdlib>
#include <string>

#include "TestEnv.h"

namespace vanto::test {

// Points HOME at a fresh folder, with CLAUDE_CONFIG_DIR and CODEX_HOME unset, for the life of the
// object; the sandbox's own values come back after.
class ScopedHome {
public:
    ScopedHome() : m_old(std::getenv("HOME")), path(makeTempDir("home")) {
        ::setenv("HOME", path.c_str(), 1);
        ::unsetenv("CLAUDE_CONFIG_DIR");
        ::unsetenv("CODEX_HOME");
    }
    ~ScopedHome() {
        ::setenv("HOME", m_old.c_str(), 1);
        ::unsetenv("CLAUDE_CONFIG_DIR");
        ::unsetenv("CODEX_HOME");
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    std::string m_old;

public:
    const std::string path;
};

} // namespace vanto::test
