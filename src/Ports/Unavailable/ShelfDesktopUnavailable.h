#pragma once

#include "Ports/DragOut.h"
#include "Ports/FileIcons.h"
#include "Ports/FileManager.h"
#include "Ports/SharingService.h"
#include "Ports/Thumbnailer.h"

namespace vanto {

// Where a machine has none of what the shelf asks of the desktop: no pictures, no file manager,
// no sharing, no dragging out; each says so.
class ThumbnailerUnavailable final : public Thumbnailer {
public:
    bool available() const override { return false; }
    double backingScale() const override { return 2; }
    void request(const std::string&, int, std::function<void(ImagePtr)> done) override { done(nullptr); }
};

class FileIconsUnavailable final : public FileIcons {
public:
    bool available() const override { return false; }
    void request(const std::string&, int, std::function<void(ImagePtr)> done) override { done(nullptr); }
};

class FileManagerUnavailable final : public FileManager {
public:
    bool available() const override { return false; }
    void showItems(const std::vector<std::string>&) override {}
    void openHome() override {}
};

class SharingUnavailable final : public SharingService {
public:
    bool available() const override { return false; }
    bool canPerform(const std::vector<PasteboardObject>&) const override { return false; }
    void perform(const std::vector<PasteboardObject>&) override {}
};

class DragOutUnavailable final : public DragOut {
public:
    bool available() const override { return false; }
    void start(const DragPayload&, const ImagePtr&) override {}
};

} // namespace vanto
