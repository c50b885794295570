#include "Linux/DefaultsJsonFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "Core/Log.h"
#include "Core/PosixFile.h"

namespace vanto {

namespace {

std::string errorText(int err) {
    return std::generic_category().message(err);
}

bool readAll(int fd, std::string& out) {
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
}

// The decimal exponent of a JSON number's leading digit (123 is 2, 0.05 is -2); far out for huge ones.
long magnitude(std::string_view number) {
    std::size_t i = number.front() == '-' ? 1 : 0;
    long digits = 0, zeros = 0;
    while (i < number.size() && number[i] == '0') ++i;
    for (; i < number.size() && std::isdigit(static_cast<unsigned char>(number[i])); ++i) ++digits;
    if (i < number.size() && number[i] == '.')
        for (++i; i < number.size() && digits == 0 && number[i] == '0'; ++i) ++zeros;
    long exponent = 0;
    if (const auto e = number.find_first_of("eE"); e != std::string_view::npos) {
        std::size_t j = e + 1;
        const bool negative = j < number.size() && number[j] == '-';
        if (j < number.size() && (number[j] == '-' || number[j] == '+')) ++j;
        for (; j < number.size() && std::isdigit(static_cast<unsigned char>(number[j])); ++j)
            exponent = std::min(exponent * 10 + (number[j] - '0'), 1'000'000L);
        if (negative) exponent = -exponent;
    }
    return (digits > 0 ? digits - 1 : -(zeros + 1)) + exponent;
}

bool overflowsDouble(std::string_view number) {
    double value = 0;
    const auto r = std::from_chars(number.data(), number.data() + number.size(), value);
    return r.ec == std::errc::result_out_of_range && magnitude(number) > 0;
}

// The text with every number too large for a double (the JSON reader refuses the whole file for
// one) written as null. Strings are copied untouched; anything else is left to the reader.
std::string withOverflowsAsNull(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c != '-' && !std::isdigit(static_cast<unsigned char>(c))) {
            out += c;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                     std::strchr("+-.eE", text[end]) != nullptr))
            ++end;
        const std::string_view number(text.data() + i, end - i);
        out += overflowsDouble(number) ? std::string_view("null") : number;
        i = end - 1;
    }
    return out;
}

std::string timeStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

DefaultsJsonFile::DefaultsJsonFile(std::string path) : m_path(std::move(path)) {
    load();
}

std::string DefaultsJsonFile::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/vanto/defaults.json";
}

namespace {

// The file's object, read without changing anything: nothing when it is missing, a reason when it
// cannot be used.
struct ReadResult {
    std::optional<nlohmann::json> values;
    std::string failure; // empty when the file was read or is missing
};

ReadResult readObject(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return {std::nullopt, "couldn't open it: " + errorText(errno)};
    }
    std::string text;
    const bool ok = readAll(fd, text);
    const int err = errno;
    ::close(fd);
    if (!ok) return {std::nullopt, "couldn't read it: " + errorText(err)};
    nlohmann::json parsed;
    try {
        // A number beyond what a double holds costs only its own setting, which then reads as missing.
        parsed = nlohmann::json::parse(withOverflowsAsNull(text));
    } catch (const nlohmann::json::parse_error& e) {
        // The reader stopped at the very end: the text is cut short (or there is none).
        const bool ended = e.byte >= text.size();
        return {std::nullopt, ended ? "it is empty or cut short" : "it is not valid JSON"};
    }
    if (!parsed.is_object()) return {std::nullopt, "it is not a JSON object"};
    return {std::move(parsed), {}};
}

} // namespace

std::optional<nlohmann::json> DefaultsJsonFile::read(const std::string& path) {
    return readObject(path).values;
}

void DefaultsJsonFile::load() {
    ReadResult r = readObject(m_path);
    if (r.values)
        m_values = std::move(*r.values);
    else if (!r.failure.empty())
        setAside(r.failure);
}

// Keeps an unreadable file for the user to look at; the settings start from their defaults. If the
// file cannot be moved, nothing is ever written over it in this run.
bool DefaultsJsonFile::setAside(const std::string& reason) {
    const std::string base = m_path + ".corrupt-" + timeStamp();
    for (int n = 1; n < 100; ++n) {
        std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        int rc = ::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && errno == EINVAL) { // a file system without no-replace renames
            struct stat st {};
            if (::lstat(target.c_str(), &st) == 0) continue;
            rc = ::rename(m_path.c_str(), target.c_str());
        }
        if (rc == 0) {
            m_setAside = target;
            Log::error("couldn't read the settings (" + reason + "); moved them to " + target +
                       " and started from the defaults");
            return true;
        }
        if (errno != EEXIST) break;
    }
    const int err = errno;
    m_writable = false;
    Log::error("couldn't read the settings (" + reason + ") nor move them aside (" + errorText(err) +
               "); changes will not be saved");
    return false;
}

std::optional<nlohmann::json> DefaultsJsonFile::value(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return *it;
}

void DefaultsJsonFile::set(std::string_view key, nlohmann::json value) {
    m_values[std::string(key)] = std::move(value);
    if (m_writable) save();
}

std::vector<std::string> DefaultsJsonFile::keys() const {
    std::vector<std::string> out;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        out.push_back(it.key());
    return out;
}

std::string DefaultsJsonFile::settingsText() const {
    try {
        return m_values.dump(2) + "\n";
    } catch (const nlohmann::json::type_error&) {
        // A text that is no UTF-8 (a name read from elsewhere) must not cost the other settings.
        Log::error("a setting holds text that is not valid UTF-8; its bad bytes are saved as U+FFFD");
        return m_values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
}

bool DefaultsJsonFile::save() {
    const std::string dir = PosixFile::parentOf(m_path);
    std::string error;
    if (!PosixFile::makeFolders(dir, &error)) {
        Log::error("couldn't save the settings: couldn't create " + dir + ": " + error);
        return false;
    }
    if (auto failure = PosixFile::replaceFile(m_path, settingsText())) {
        Log::error("couldn't save the settings: " + *failure);
        return false;
    }
    return true;
}

} // namespace vanto
