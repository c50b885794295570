#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vanto {

// An RAII handle on one observer: the observer is called until the handle is cancelled or destroyed.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : m_cancel(std::exchange(o.m_cancel, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            cancel();
            m_cancel = std::exchange(o.m_cancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel() {
        if (auto c = std::exchange(m_cancel, nullptr)) c();
    }
    explicit operator bool() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

// Holds many subscriptions for the life of their owner.
class SubscriptionBag {
public:
    void add(Subscription s) { m_items.push_back(std::move(s)); }
    SubscriptionBag& operator+=(Subscription s) {
        add(std::move(s));
        return *this;
    }
    void clear() { m_items.clear(); }
    std::size_t size() const { return m_items.size(); }

private:
    std::vector<Subscription> m_items;
};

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
    [[nodiscard]] Subscription changes(Observer fn) {
        auto entry = std::make_shared<Entry>(Entry{m_nextId++, std::move(fn), true});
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

    std::size_t observerCount() const { return m_list->size(); }

private:
    struct Entry {
        std::uint64_t id;
        Observer fn;
        bool alive;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    void publish() {
        // A copy, so observers can come and go during delivery; a cancelled one is skipped.
        const List snapshot = *m_list;
        const T value = m_value;
        for (const auto& e : snapshot)
            if (e->alive) e->fn(value);
    }

    T m_value{};
    std::shared_ptr<List> m_list = std::make_shared<List>();
    std::uint64_t m_nextId = 0;
};

} // namespace vanto
