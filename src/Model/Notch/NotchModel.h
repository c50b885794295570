#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "Core/NotchGeometry.h"
#include "Core/Published.h"
#include "Model/Notch/NotchEnvironment.h"
#include "Model/Shell/Live.h"
#include "Model/Shell/Moment.h"
#include "Model/Shell/PrefsEnums.h"

namespace vanto {

// The page of the open panel.
enum class NotchTab { home, shelf };
template <> struct EnumNames<NotchTab> {
    static constexpr std::array<std::string_view, 2> names{"home", "shelf"};
};

// What the notch shows: a live activity, the level display, a banner, the bare notch or the panel.
struct NotchMode {
    enum class Kind { live, hud, banner, closed, open };

    Kind kind = Kind::closed;
    Live live = Live::none;       // for `live`
    std::optional<Moment> moment; // for `hud` and `banner`

    static NotchMode closed() { return {}; }
    static NotchMode open() { return {Kind::open, Live::none, std::nullopt}; }
    static NotchMode liveActivity(Live l) { return {Kind::live, l, std::nullopt}; }
    static NotchMode hud(Moment m) { return {Kind::hud, Live::none, std::move(m)}; }
    static NotchMode banner(Moment m) { return {Kind::banner, Live::none, std::move(m)}; }

    friend bool operator==(const NotchMode&, const NotchMode&) = default;
};

// The notch of one display: where it sits, whether it is open and on which page, whether the pointer
// hovers, and what it shows at what size. The mode and shape size are derived here from the moment,
// the live activity, the open and hover state and the home row, and published only when they change.
// Main thread only.
class NotchModel {
public:
    NotchModel(std::uint32_t displayID, NotchGeometry geometry, NotchEnvironment& env);
    NotchModel(const NotchModel&) = delete;
    NotchModel& operator=(const NotchModel&) = delete;
    ~NotchModel();

    const std::uint32_t displayID;

    // Observe these; change them only through the operations below.
    Published<NotchGeometry> geometry;
    Published<bool> isOpen{false};
    Published<bool> hovering{false};
    Published<NotchMode> mode{NotchMode::closed()};
    Published<Size> shapeSize{Size{}};
    // Plain values anyone may assign.
    Published<NotchTab> tab{NotchTab::home};
    Published<bool> dropTargeted{false};
    Published<std::optional<HomeWidget>> draggingWidget{std::nullopt};

    // Opens on the tab (or the tab it had); an open notch only switches the tab.
    void open(std::optional<NotchTab> tab = std::nullopt);
    void close();
    // Every assignment recomputes, an equal geometry too.
    void setGeometry(const NotchGeometry& g);
    // Recomputes only when the value changes.
    void setHovering(bool value);

    Size openSize() const;
    double earRadius() const;
    double bottomRadius() const;

    NotchEnvironment& environment() const { return m_env; }

private:
    void recompute();
    void later(std::function<void(NotchModel&)> fn);
    Size sizeFor(const NotchMode& m) const;

    NotchEnvironment& m_env;
    std::shared_ptr<NotchModel*> m_self;
    SubscriptionBag m_subscriptions;
};

} // namespace vanto
