/*
 * Decides from the argument list alone what a start of the program is for: a snapshot run, an
 * information text or messages in the form of "url ..." and "reopen". Nothing is printed or opened
 * here; the callers act on the results. main asks for the snapshot folder before the information
 * text, so --snapshots wins when --help is given too.
 */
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
// Goes to stdout exactly as written, line breaks included, so the text has to end with its own
// newline.
constexpr const char* kUsage = R"(Usage: vanto [vanto://COMMAND ...]
       vanto --snapshots [FOLDER]
       vanto --version | --help

Tessaryl turns the top centre of the screen into a notch-shaped status and control surface.
Started again while it runs, it hands the running copy the vanto:// URLs it was given, or
opens the settings when it was given none.

  --snapshots [FOLDER]  render the demo states of the notch as PNG images into FOLDER
                        (default "snapshots"), then exit
  --version             print the version and exit
  --help, -h            print this help and exit

URL commands:
  vanto://open?tab=home|shelf        open the notch panel on a tab (home when none)
  vanto://toggle                     open or close the notch panel
  vanto://close                      close every notch panel
  vanto://shelf                      open the notch panel on the shelf
  vanto://ai                         open the notch panel on the home row
  vanto://awake?minutes=N            keep the computer awake for N minutes (until turned off
                                     when N is missing or 0)
  vanto://awake?action=off           let the computer sleep again
  vanto://task?text=TEXT             add a task; a date or time in the text becomes its due date
  vanto://timer?minutes=N&label=TEXT start a timer of N minutes (N may have a fraction)
  vanto://timer?action=stop          stop the timer
  vanto://settings?page=PAGE         open the settings, on PAGE when given: general, displays,
                                     home, calendar, tasks, awake, alerts, shelf, ai or about
  vanto://demo?moment=NAME           show a demo moment: volume, brightness (with level=0..1),
                                     charging, low, airpods (with name=TEXT), timerdone,
                                     meeting (with title=TEXT)
)";

// The system hands us only URLs of our own scheme; anything else on the command line is no request.
bool isOwnURL(const std::string& arg) {
    static const std::string scheme = "vanto:";
    // A bare "vanto:" is refused as well, and the loop below can index arg without a further
    // length check.
    if (arg.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(arg[i])) != scheme[i]) return false;
    return true;
}
} // namespace

std::optional<std::string> infoText(const std::vector<std::string>& args, const std::string& version) {
    // Starts at 1 to skip the program's name. The first match wins: "--version --help" gives the
    // version.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") return std::string(kUsage);
        if (args[i] == "--version") return "Tessaryl " + version + "\n";
    }
    return std::nullopt;
}

std::vector<std::string> forwardedMessages(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < args.size(); ++i)
        if (isOwnURL(args[i])) out.push_back("url " + args[i]);
    if (out.empty()) out.push_back("reopen");
    return out;
}

} // namespace vanto::CommandLine
