#pragma once

#include <string>

#include "Ports/DefaultsStore.h"

namespace vanto {

// The settings as one JSON object in a file, rewritten whole through a temporary file and a rename
// after every change, so a crash leaves either the old or the new file. A file that cannot be parsed
// is renamed aside (never overwritten) and the store starts empty. The file is private to the user
// (0600, in a 0700 folder) because settings name calendars, lists and accounts.
class DefaultsJsonFile final : public DefaultsStore {
public:
    // Reads the file at once; a missing file is an empty store.
    explicit DefaultsJsonFile(std::string path);

    // $XDG_CONFIG_HOME/vanto/defaults.json, with ~/.config when the variable is unset or not absolute.
    static std::string defaultPath();
    // The settings stored in the file, read without changing or moving anything; nothing when the
    // file is missing or cannot be read as a JSON object.
    static std::optional<nlohmann::json> read(const std::string& path);

    bool available() const override { return m_writable; }
    std::optional<nlohmann::json> value(std::string_view key) const override;
    void set(std::string_view key, nlohmann::json value) override;
    std::vector<std::string> keys() const override;

    const std::string& path() const { return m_path; }
    // Where an unreadable file was moved at load, empty when nothing was set aside.
    const std::string& setAsidePath() const { return m_setAside; }

private:
    void load();
    bool setAside(const std::string& reason);
    bool save();
    std::string settingsText() const;

    std::string m_path;
    std::string m_setAside;
    nlohmann::json m_values = nlohmann::json::object();
    bool m_writable = true;
};

} // namespace vanto
