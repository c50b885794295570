/*
 * Loads every setting of the VANTO_PREFS_SETTINGS table from the store into its published
 * property, then writes later assignments back. The constructor reads first, runs the home-row
 * migrations on what was read, and subscribes the writers last, so loading stores nothing except
 * what the migrations write themselves. The encode overloads and decode are two halves of one
 * format and must change together. A value that does not decode leaves the table default, except
 * where the reading is loose or probed.
 */
#include "Model/Shell/Prefs.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Model/Services/LogReader.h"

namespace vanto {

using nlohmann::json;

namespace {

// Encoding: the form each kind of setting is stored in.
json encode(bool v) {
    return v;
}
json encode(int v) {
    return v;
}
json encode(double v) {
    return v;
}
json encode(const std::string& v) {
    return v;
}
template <class E>
requires std::is_enum_v<E> json encode(E e) {
    return std::string(rawValue(e));
}
template <class E>
requires std::is_enum_v<E> json encode(const std::vector<E>& list) {
    // Starting from json::array() stores an empty list as [] and not as null, which would read
    // back as not stored and bring the default back.
    json out = json::array();
    for (E e : list)
        out.push_back(std::string(rawValue(e)));
    return out;
}
json encode(const std::vector<std::string>& v) {
    return json(v);
}
json encode(const std::set<std::string>& v) {
    return json(std::vector<std::string>(v.begin(), v.end()));
}
json encode(const std::map<std::string, std::string>& v) {
    json out = json::object();
    for (const auto& [k, s] : v)
        out[k] = s;
    return out;
}

// Decoding: each gives nothing when the stored value is missing or not of the setting's kind.
std::optional<bool> asBool(const std::optional<json>& v) {
    if (v && v->is_boolean()) return v->get<bool>();
    return std::nullopt;
}
std::optional<int> asInt(const std::optional<json>& v) {
    if (!v || !v->is_number_integer()) return std::nullopt;
    // Unsigned values are read apart, since one above the int64 range would otherwise wrap and
    // could pass the range check. A stored 7.0 never gets here: it is a float to the JSON library
    // and gives nothing.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        if (u > std::uint64_t(INT_MAX)) return std::nullopt;
        return static_cast<int>(u);
    }
    auto i = v->get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) return std::nullopt;
    return static_cast<int>(i);
}
// A JSON number written by hand as 1 is still a number of seconds.
std::optional<double> asDouble(const std::optional<json>& v) {
    if (v && v->is_number()) return v->get<double>();
    return std::nullopt;
}
std::optional<std::string> asString(const std::optional<json>& v) {
    if (v && v->is_string()) return v->get<std::string>();
    return std::nullopt;
}
template <class E> std::optional<E> asEnum(const std::optional<json>& v) {
    if (auto s = asString(v)) return fromRaw<E>(*s);
    return std::nullopt;
}
std::optional<std::vector<std::string>> asStringList(const std::optional<json>& v) {
    if (!v || !v->is_array()) return std::nullopt;
    std::vector<std::string> out;
    // One element of another kind discards the whole list: ["a", 3] gives nothing, not ["a"]. An
    // empty array is a valid, empty list.
    for (const auto& e : *v) {
        if (!e.is_string()) return std::nullopt;
        out.push_back(e.get<std::string>());
    }
    return out;
}
// Unknown texts are dropped, duplicates stay; a list with anything but texts counts as not stored.
template <class E> std::optional<std::vector<E>> asEnumList(const std::optional<json>& v) {
    auto texts = asStringList(v);
    if (!texts) return std::nullopt;
    // ["weekly", "bogus"] gives just weekly. A list of unknown texts alone gives an empty list,
    // which counts as stored and so replaces the default.
    std::vector<E> out;
    for (const auto& t : *texts)
        if (auto e = fromRaw<E>(t)) out.push_back(*e);
    return out;
}
std::optional<std::map<std::string, std::string>> asStringMap(const std::optional<json>& v) {
    if (!v || !v->is_object()) return std::nullopt;
    std::map<std::string, std::string> out;
    for (auto it = v->begin(); it != v->end(); ++it) {
        if (!it.value().is_string()) return std::nullopt;
        out[it.key()] = it.value().get<std::string>();
    }
    return out;
}

// The lenient integer reading of the migration stamp: numbers and numeric texts count, the rest is 0.
int looseInt(const std::optional<json>& v) {
    if (!v) return 0;
    if (auto i = asInt(v)) return *i;
    if (v->is_number_float()) {
        double d = v->get<double>();
        // The fraction is cut off, so 3.9 reads as 3. The range is checked first because casting a
        // double that does not fit an int is undefined.
        if (std::isfinite(d) && d > INT_MIN && d < INT_MAX) return static_cast<int>(d);
        return 0;
    }
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) {
        const auto s = v->get<std::string>();
        int out = 0;
        // The whole text must be a number: "3" reads as 3, but "3x", " 3" and "+3" give 0, as
        // from_chars skips no spaces and takes no plus sign.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (ec == std::errc() && p == s.data() + s.size()) return out;
    }
    return 0;
}

// The lenient Boolean reading `onboarded` is read with: a missing key is false.
bool looseBool(const std::optional<json>& v) {
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s == "true" || s == "yes" || s == "1";
    }
    return false;
}

// The strict reading of each kind of setting.
template <class T> std::optional<T> decode(const std::optional<json>& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return asBool(v);
    } else if constexpr (std::is_same_v<T, int>) {
        return asInt(v);
    } else if constexpr (std::is_same_v<T, double>) {
        return asDouble(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return asString(v);
    } else if constexpr (std::is_enum_v<T>) {
        return asEnum<T>(v);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        return asStringList(v);
    } else if constexpr (std::is_same_v<T, std::set<std::string>>) {
        auto list = asStringList(v);
        if (!list) return std::nullopt;
        return T(list->begin(), list->end());
    } else if constexpr (std::is_same_v<T, Prefs::TextMap>) {
        return asStringMap(v);
    } else {
        // What is left must be a vector of an enumeration; a table type of a new kind needs its
        // own branch above and an encode overload.
        return asEnumList<typename T::value_type>(v);
    }
}

// The AI tools found on this machine, Claude Code when there are none.
std::vector<AITool> toolsFound(const Prefs::ToolProbe& probe) {
    const Prefs::ToolsOnMachine found = probe ? probe() : Prefs::ToolsOnMachine{};
    std::vector<AITool> tools;
    if (found.claude) tools.push_back(AITool::claude);
    if (found.codex) tools.push_back(AITool::codex);
    if (tools.empty()) tools.push_back(AITool::claude);
    return tools;
}

// Reads one setting as its table row says; a value that does not read leaves the default.
template <class T>
void readSetting(Published<T>& p, const std::optional<json>& stored, Prefs::Reading reading,
                 const Prefs::ToolProbe& probe) {
    if constexpr (std::is_same_v<T, bool>) {
        // Handled before decode, so that a stored 1 or "yes" counts. looseBool gives an answer for
        // every input, so the table default is not used here.
        if (reading == Prefs::Reading::loose) return p.set(looseBool(stored));
    }
    if (auto v = decode<T>(stored)) return p.set(std::move(*v));
    if constexpr (std::is_same_v<T, std::vector<AITool>>) {
        // Reached when decode gave nothing, so a value of the wrong kind is probed like a missing
        // one. A stored empty list decodes and stays empty.
        if (reading == Prefs::Reading::probed) p.set(toolsFound(probe));
    }
}

bool contains(const std::vector<HomeWidget>& list, HomeWidget w) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

} // namespace

Prefs::ToolsOnMachine Prefs::probeMachine() {
    return {!LogReader::claudeRoots().empty(), LogReader::codexRoot().has_value()};
}

std::vector<HomeWidget> Prefs::defaultWidgets() {
    return {HomeWidget::media,   HomeWidget::calendar, HomeWidget::tasks,
            HomeWidget::battery, HomeWidget::timer,    HomeWidget::awake};
}

Prefs::Prefs(DefaultsStore& store, ToolProbe probe) : m_store(store), m_probe(std::move(probe)) {
    readAll();
    writeOnChange();
}

void Prefs::readAll() {
#define VANTO_PREFS_READ(name, Type, fallback, reading)                                                      \
    readSetting(name, m_store.value(#name), Reading::reading, m_probe);
    VANTO_PREFS_SETTINGS(VANTO_PREFS_READ)
#undef VANTO_PREFS_READ
    migrateWidgets();
}

// Brings a home row stored by an earlier version up to date: the tasks and keep-awake cards came
// with stamp 3, the AI card with stamp 4. A row stamped 4 is the user's own and is never touched.
void Prefs::migrateWidgets() {
    std::vector<HomeWidget> list = widgets.get();
    // A missing stamp reads as 0, so a row without one passes through both steps: this one stamps
    // it 3, and the next reads that stamp back and goes on to 4.
    if (looseInt(m_store.value(kWidgetsVersionKey)) <= 2) {
        if (!contains(list, HomeWidget::tasks)) list.push_back(HomeWidget::tasks);
        if (!contains(list, HomeWidget::awake)) list.push_back(HomeWidget::awake);
        // Written to the store directly, because the writers are not subscribed yet and the set at
        // the end of this method reaches the property alone.
        m_store.set("widgets", encode(list));
        m_store.set(kWidgetsVersionKey, 3);
    }
    if (looseInt(m_store.value(kWidgetsVersionKey)) <= 3) {
        bool joins = false;
        // A stored Boolean decides alone: false keeps the card out even when tools are found. The
        // probe is asked when the key is missing or not a Boolean.
        if (auto tab = asBool(m_store.value(kAITabKey))) {
            joins = *tab;
        } else if (m_probe) {
            const ToolsOnMachine found = m_probe();
            joins = found.claude || found.codex;
        }
        if (joins && !contains(list, HomeWidget::ai)) {
            auto tasks = std::find(list.begin(), list.end(), HomeWidget::tasks);
            if (tasks != list.end()) {
                // The row media, tasks, battery becomes media, tasks, ai, battery.
                list.insert(tasks + 1, HomeWidget::ai);
            } else {
                list.push_back(HomeWidget::ai);
            }
        }
        m_store.set("widgets", encode(list));
        // Stamped even when the card did not join, so a tool installed later does not add it, and
        // a card the user removes stays away.
        m_store.set(kWidgetsVersionKey, kWidgetsVersion);
    }
    widgets.set(list);
}

void Prefs::writeOnChange() {
    auto bind = [this](auto& published, const char* key) {
        using T = std::decay_t<decltype(published.get())>;
        // The key is captured as a bare pointer, which holds because #name makes it a string
        // literal that lives as long as the program.
        m_writers += published.changes([this, key](const T& v) { m_store.set(key, encode(v)); });
    };
#define VANTO_PREFS_WRITE(name, Type, fallback, reading) bind(name, #name);
    VANTO_PREFS_SETTINGS(VANTO_PREFS_WRITE)
#undef VANTO_PREFS_WRITE
}

WidgetSize Prefs::size(HomeWidget widget) const {
    const auto& sizes = widgetSizes.get();
    auto it = sizes.find(std::string(rawValue(widget)));
    if (it == sizes.end()) return WidgetSize::medium;
    if (it->second == "small") return WidgetSize::small;
    if (it->second == "large") return WidgetSize::large;
    return WidgetSize::medium;
}

void Prefs::setSize(HomeWidget widget, WidgetSize size) {
    // Changes a copy and assigns the whole map once: the assignment is what publishes and stores
    // it, and the entries of other cards are kept.
    auto sizes = widgetSizes.get();
    sizes[std::string(rawValue(widget))] = std::string(rawValue(size));
    widgetSizes = std::move(sizes);
}

} // namespace vanto
