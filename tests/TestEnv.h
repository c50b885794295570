#pragma once

#include <string>

namespace vanto::test {

// The throwaway folders this test process runs in. HOME, the XDG folders and TMPDIR point here.
const std::string& sandboxRoot();
// A fresh empty folder below the sandbox.
std::string makeTempDir(const std::string& prefix = "t");
// Writes a file, creating its folders.
void writeFile(const std::string& path, const std::string& contents);
std::string readFile(const std::string& path);

} // namespace vanto::test
