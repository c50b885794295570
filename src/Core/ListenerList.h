#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Core/Subscription.h"

namespace vanto {

// The observers of one event. add() answers an RAII handle; notify() calls every observer added and
// not cancelled, in the order they came. Observers may add, cancel or notify while being called, and
// a handle may outlive the list. One thread only.
template <class... Args> class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    [[nodiscard]] Subscription add(Listener fn) {
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
        m_list->push_back(entry);
        std::weak_ptr<List> weakList = m_list;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakList, weakEntry] {
            auto e = weakEntry.lock();
            if (!e) return;
            e->alive = false;
            if (auto list = weakList.lock()) std::erase(*list, e);
        });
    }

    void notify(Args... args) const {
        // A copy, so observers can come and go during delivery; a cancelled one is skipped.
        const List snapshot = *m_list;
        for (const auto& e : snapshot)
            if (e->alive) e->fn(args...);
    }

    std::size_t size() const { return m_list->size(); }
    bool empty() const { return m_list->empty(); }

private:
    struct Entry {
        Listener fn;
        bool alive;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    std::shared_ptr<List> m_list = std::make_shared<List>();
};

} // namespace vanto
