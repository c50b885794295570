#include "Linux/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vanto {

namespace {

std::string env(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v == '/' ? std::string(v) : fallback;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);)
        if (!part.empty()) out.push_back(part);
    return out;
}

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return s.substr(i);
}

std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        char l = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (!((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9') || l == '+' || l == '-' || l == '.'))
            return {};
        scheme += l;
    }
    return scheme;
}

} // namespace

std::vector<std::string> DesktopUrlOpener::associationFiles() {
    const std::string home = env("HOME", "");
    const std::string configHome = env("XDG_CONFIG_HOME", home + "/.config");
    const std::string dataHome = env("XDG_DATA_HOME", home + "/.local/share");
    std::vector<std::string> files{configHome + "/mimeapps.list"};
    for (const auto& d : split(env("XDG_CONFIG_DIRS", "/etc/xdg"), ':'))
        files.push_back(d + "/mimeapps.list");
    std::vector<std::string> dataDirs{dataHome};
    for (const auto& d : split(env("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
        dataDirs.push_back(d);
    for (const auto& d : dataDirs)
        files.push_back(d + "/applications/mimeapps.list");
    for (const auto& d : dataDirs)
        files.push_back(d + "/applications/mimeinfo.cache");
    return files;
}

std::optional<std::string> DesktopUrlOpener::handlerFor(const std::string& key,
                                                        const std::vector<std::string>& files) {
    if (key.empty()) return std::nullopt;
    for (const auto& path : files) {
        std::ifstream in(path);
        std::string section;
        for (std::string line; std::getline(in, line);) {
            line = trim(line);
            if (line.empty() || line[0] == '#') continue;
            if (line[0] == '[') {
                section = line;
                continue;
            }
            if (section == "[Removed Associations]") continue;
            auto eq = line.find('=');
            if (eq == std::string::npos || trim(line.substr(0, eq)) != key) continue;
            for (const auto& app : split(trim(line.substr(eq + 1)), ';'))
                if (!trim(app).empty()) return trim(app);
        }
    }
    return std::nullopt;
}

bool DesktopUrlOpener::schemeHasHandler(const std::string& scheme, const std::vector<std::string>& files) {
    if (scheme.empty()) return false;
    return handlerFor("x-scheme-handler/" + scheme, files).has_value();
}

bool DesktopUrlOpener::hasApplicationFor(const std::string& url) {
    const std::string scheme = schemeOf(url);
    if (scheme == "http" || scheme == "https") return true; // the browser
    return schemeHasHandler(scheme, associationFiles());
}

bool DesktopUrlOpener::open(const std::string& url) {
    QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty()) return false;
    return QDesktopServices::openUrl(u);
}

} // namespace vanto
