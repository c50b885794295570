#pragma once

#include <functional>
#include <string>

namespace vanto {

// Runtime failures the user does not see go to standard error, one line each.
namespace Log {
// Writes "Tessaryl: " followed by the message.
void error(const std::string& message);
// Writes the line as it is (for the few messages that carry a prefix of their own).
void raw(const std::string& line);
// Routes every line to a sink instead of standard error (tests capture the log with it); an
// empty function restores standard error. Returns the sink that was in place.
using Sink = std::function<void(const std::string& line)>;
Sink setSink(Sink sink);
} // namespace Log

} // namespace vanto
