#pragma once

#include <functional>
#include <utility>

#include "Core/ListenerList.h"
#include "Core/Subscription.h"

namespace vanto {

// An observable value. Every assignment publishes, equal values included; observers run after the
// value is stored. Observers may subscribe, cancel or assign while being called.
template <class T> class Published {
public:
    using Observer = std::function<void(const T&)>;

    Published() = default;
    explicit Published(T initial) : m_value(std::move(initial)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return m_value; }
    const T& operator()() const { return m_value; }
    const T* operator->() const { return &m_value; }

    void set(T value) {
        m_value = std::move(value);
        publish();
    }
    Published& operator=(T value) {
        set(std::move(value));
        return *this;
    }
    // Assigns only when the value differs: for derived values that publish only on change.
    bool setIfChanged(T value) {
        if (m_value == value) return false;
        set(std::move(value));
        return true;
    }

    // Delivers the current value at once, then every later assignment.
    [[nodiscard]] Subscription sink(Observer fn) {
        auto sub = changes(fn);
        fn(m_value);
        return sub;
    }
    // Delivers only later assignments.
    [[nodiscard]] Subscription changes(Observer fn) { return m_observers.add(std::move(fn)); }

    std::size_t observerCount() const { return m_observers.size(); }

private:
    void publish() {
        // The value as assigned, even if an observer assigns again meanwhile.
        const T value = m_value;
        m_observers.notify(value);
    }

    T m_value{};
    ListenerList<const T&> m_observers;
};

} // namespace vanto
