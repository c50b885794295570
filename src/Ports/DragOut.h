#pragma once

#include <string>

#include "Ports/Image.h"

namespace vanto {

// What a shelf item gives when it is dragged out: its text, its file or its URL. An empty payload
// starts no drag.
struct DragPayload {
    enum class Kind { none, text, file, url };
    Kind kind = Kind::none;
    std::string value;         // the text, or the URL as absolute text
    std::string suggestedName; // a file's name

    bool operator==(const DragPayload&) const = default;
};

// Dragging out of the application. What is dragged is always offered as a copy, so a target can
// never move or delete the user's file. start() returns when the drag is over and may run the
// event loop meanwhile (so whatever started it may be gone by then). Failure: no drag starts.
class DragOut {
public:
    virtual ~DragOut() = default;
    virtual bool available() const = 0;
    // `picture` is shown under the pointer; a null one lets the desktop choose.
    virtual void start(const DragPayload& payload, const ImagePtr& picture) = 0;
};

} // namespace vanto
