#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Bytes.h"

namespace vanto {

// One dragged thing of a drop, as the drop target hands it over: the kinds of data it can give
// and their loading. A kind it cannot give is refused by canLoad(); a load that fails completes
// with nothing.
class ItemProvider {
public:
    enum class Type { fileURL, url, string, image };

    virtual ~ItemProvider() = default;

    virtual bool canLoad(Type type) const = 0;
    // Each load calls done exactly once, on any thread, possibly before it returns.
    // A URL as absolute text (a file URL for Type::fileURL).
    virtual void loadURL(std::function<void(std::optional<std::string>)> done) = 0;
    virtual void loadString(std::function<void(std::optional<std::string>)> done) = 0;
    // The image as encoded data that an PngConverter can read.
    virtual void loadImage(std::function<void(std::optional<Bytes>)> done) = 0;
};

using ItemProviders = std::vector<std::shared_ptr<ItemProvider>>;

} // namespace vanto
