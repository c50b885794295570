#pragma once

#include <string>
#include <vector>

namespace vanto {

// The desktop's file manager. Both calls return at once; when the file manager cannot be reached
// the folder is opened in whatever the desktop opens folders with, and when that fails too
// nothing is shown.
class FileManager {
public:
    virtual ~FileManager() = default;
    virtual bool available() const = 0;
    // One window that selects all the files (file URLs).
    virtual void showItems(const std::vector<std::string>& fileURLs) = 0;
    // A window on the user's home folder.
    virtual void openHome() = 0;
};

} // namespace vanto
