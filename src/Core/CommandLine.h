#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vanto::CommandLine {

// The output folder when the arguments ask for the snapshot renderer: the argument right after the
// first one equal to "--snapshots" (the program path included in the search), whatever it is, or
// "snapshots" when nothing follows. Nothing when no argument asks for it.
std::optional<std::string> snapshotFolder(const std::vector<std::string>& args);

// What a later copy hands the running one: "url " and the text of each argument after the program
// path that is a vanto: URL, in order; "reopen" when there is none.
std::vector<std::string> forwardedMessages(const std::vector<std::string>& args);

} // namespace vanto::CommandLine
