#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vanto::CommandLine {

// The output folder when the arguments ask for the snapshot renderer: the argument right after the
// first one equal to "--snapshots" (the program path included in the search), whatever it is, or
// "snapshots" when nothing follows. Nothing when no argument asks for it.
std::optional<std::string> snapshotFolder(const std::vector<std::string>& args);

// What the program prints and exits on, without starting: "--help" (or "-h") gives the usage with
// the URL commands, "--version" the name and version; the first of them on the command line (after
// the program path) decides. Nothing when neither is asked for. The snapshot mode is decided before
// this, so its folder may be named like an option.
std::optional<std::string> infoText(const std::vector<std::string>& args, const std::string& version);

// What a later copy hands the running one: "url " and the text of each argument after the program
// path that is a vanto: URL, in order; "reopen" when there is none.
std::vector<std::string> forwardedMessages(const std::vector<std::string>& args);

} // namespace vanto::CommandLine
