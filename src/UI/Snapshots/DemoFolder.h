#pragma once

#include <string>

namespace vanto {

// A folder of the user's own in a place others can write to (the temporary folder): made 0700 when
// missing, refused when it is a symbolic link, no folder, or belongs to someone else. Files are
// written through the opened folder and never through a link, so nothing outside it is touched.
class DemoFolder {
public:
    explicit DemoFolder(std::string path);
    ~DemoFolder();
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;

    bool usable() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }
    // Creates or replaces the file with the contents; false when it could not be written whole.
    bool write(const std::string& name, const std::string& contents) const;

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace vanto
