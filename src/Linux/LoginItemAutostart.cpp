/*
 * Keeps a program starting at login by writing or deleting one desktop entry. The entry's path is
 * worked out afresh from the environment on each call, so the file on disk is the only record of
 * whether autostart is on. Turning it on builds the whole entry, with the program passed through
 * the Exec quoting, and replaces whatever was there.
 */
#include "Linux/LoginItemAutostart.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "Core/PosixFile.h"

namespace fs = std::filesystem;

namespace vanto {

LoginItemAutostart::LoginItemAutostart(std::string program) : m_program(std::move(program)) {}

std::string LoginItemAutostart::path() const {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative or empty XDG_CONFIG_HOME is ignored in favour of HOME. With neither usable the
    // result is an empty string, which callers test before touching the disk.
    if (config && *config == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    return base.empty() ? std::string() : base + "/autostart/vanto.desktop";
}

std::string LoginItemAutostart::execArgument(const std::string& arg) {
    // Field codes start with %, so a literal one is doubled in any case.
    std::string plain;
    bool needsQuotes = arg.empty();
    for (char c : arg) {
        if (c == '%')
            plain += "%%";
        else
            plain += c;
        if (std::strchr(" \t\n\"'\\><~|&;$*?#()`", c)) needsQuotes = true;
    }
    if (!needsQuotes) return plain;
    // Inside quotes ", `, $ and \ take a backslash; then the value's own escaping doubles every
    // backslash once more.
    std::string quoted = "\"";
    // The result holds what the file must contain before both layers of unescaping: a$b becomes
    // "a\\$b", and a single backslash becomes four. A percent sign alone needs no quotes, so 50%
    // leaves earlier as 50%%.
    for (char c : plain) {
        if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
        if (c == '\\') quoted += "\\\\\\";
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

bool LoginItemAutostart::isRegistered() {
    const std::string p = path();
    return !p.empty() && fs::exists(p);
}

bool LoginItemAutostart::setRegistered(bool on, std::string& error) {
    const std::string p = path();
    if (p.empty()) {
        error = "no home folder";
        return false;
    }
    std::error_code ec;
    if (!on) {
        // Removing a file that does not exist sets no error, so turning autostart off twice
        // succeeds both times.
        fs::remove(p, ec);
        if (ec) error = ec.message();
        return !ec;
    }
    fs::create_directories(fs::path(p).parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    const std::string entry =
        "[Desktop Entry]\nType=Application\nName=Tessaryl\nExec=" + execArgument(m_program) +
        "\nTerminal=false\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n";
    if (auto failure = PosixFile::replaceFile(p, entry, {.mode = 0644})) {
        error = *failure;
        return false;
    }
    return true;
}

} // namespace vanto
