#pragma once

#include <filesystem>
#include <string>

#include "TestEnv.h"

namespace vanto::test {

// A writable copy of the fixture calendars in tests/data/vdir: collections work, home and tasks.
inline std::string copyVdirFixture() {
    std::string dir = makeTempDir("vdir") + "/Calendars";
    std::filesystem::copy(std::string(VANTO_TEST_DATA) + "/vdir", dir, std::filesystem::copy_options::recursive);
    return dir;
}

} // namespace vanto::test
