#include "Core/CommandLine.h"

#include <cctype>

namespace vanto::CommandLine {

std::optional<std::string> snapshotFolder(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--snapshots") continue;
        if (i + 1 < args.size()) return args[i + 1];
        return std::string("snapshots");
    }
    return std::nullopt;
}

namespace {
// The system hands us only URLs of our own scheme; anything else on the command line is no request.
bool isOwnURL(const std::string& arg) {
    static const std::string scheme = "vanto:";
    if (arg.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(arg[i])) != scheme[i]) return false;
    return true;
}
} // namespace

std::vector<std::string> forwardedMessages(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < args.size(); ++i)
        if (isOwnURL(args[i])) out.push_back("url " + args[i]);
    if (out.empty()) out.push_back("reopen");
    return out;
}

} // namespace vanto::CommandLine
