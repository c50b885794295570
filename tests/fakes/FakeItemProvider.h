/*
 * Each load goes through run, which counts it and either calls back at once or queues it for
 * finishLoads. URL and string loads both deliver the same value, and the set of types affects
 * canLoad alone, so a load of an unlisted type still delivers what is stored.
 */
#pragma once

#include <deque>
#include <set>

#include "Ports/ItemProvider.h"

namespace vanto::test {

// A provider of one value under the given types. With `deferred`, loads wait until the test
// calls finishLoads(), as real loads finish later on another queue.
class FakeItemProvider final : public ItemProvider {
public:
    FakeItemProvider(std::set<Type> types, std::optional<std::string> value, std::optional<Bytes> image = {})
        : types(std::move(types)), value(std::move(value)), image(std::move(image)) {}

    static std::shared_ptr<FakeItemProvider> make(std::set<Type> types, std::optional<std::string> value,
                                                  std::optional<Bytes> image = {}) {
        return std::make_shared<FakeItemProvider>(std::move(types), std::move(value), std::move(image));
    }

    std::set<Type> types;
    std::optional<std::string> value;
    std::optional<Bytes> image;
    bool deferred = false;
    int loads = 0;

    bool canLoad(Type type) const override { return types.count(type) > 0; }
    void loadURL(std::function<void(std::optional<std::string>)> done) override {
        // The value is read when the callback runs, not when the load is asked for, so a test can
        // change it before finishLoads.
        run([this, done] { done(value); });
    }
    void loadString(std::function<void(std::optional<std::string>)> done) override {
        run([this, done] { done(value); });
    }
    void loadImage(std::function<void(std::optional<Bytes>)> done) override {
        run([this, done] { done(image); });
    }

    void finishLoads() {
        while (!m_pending.empty()) {
            // Moved out and removed before it runs, so a callback may start another load. If that
            // one is deferred too, this loop finishes it as well.
            auto fn = std::move(m_pending.front());
            m_pending.pop_front();
            fn();
        }
    }

private:
    void run(std::function<void()> fn) {
        ++loads;
        // Checked once per load: clearing deferred later does not release the loads already
        // waiting.
        if (deferred)
            m_pending.push_back(std::move(fn));
        else
            fn();
    }
    std::deque<std::function<void()>> m_pending;
};

} // namespace vanto::test
