/*
 * Holds window state in memory and shows nothing on screen: setters store what the getters return,
 * and the public counters and frame history let a test check what was asked. Closing hides the
 * window but keeps the object; destruction is a separate step that onDestroy reports.
 */
#pragma once

#include <functional>
#include <vector>

#include "Ports/PanelWindow.h"

namespace vanto::test {

// Records what the controller asks of its window.
class FakePanelWindow final : public PanelWindow {
public:
    // The hook runs before the members are destroyed, so it can still read them; it must copy what
    // it needs and not keep the reference.
    ~FakePanelWindow() override {
        if (onDestroy) onDestroy(*this);
    }
    bool available() const override { return true; }
    void setFrame(const Rect& f) override {
        m_frame = f;
        frames.push_back(f);
    }
    Rect frame() const override { return m_frame; }
    void setIgnoresMouseEvents(bool v) override { m_ignores = v; }
    bool ignoresMouseEvents() const override { return m_ignores; }
    void setAllowsKey(bool v) override { m_allowsKey = v; }
    bool allowsKey() const override { return m_allowsKey; }
    bool isKey() const override { return m_key; }
    // The call is counted even when key status is not allowed, so makeKeyCalls can rise while
    // isKey() stays false.
    void makeKey() override {
        if (m_allowsKey) m_key = true;
        ++makeKeyCalls;
    }
    void resignKey() override {
        m_key = false;
        ++resignKeyCalls;
    }
    void orderFront() override {
        visible = true;
        ++orderFrontCalls;
    }
    void orderOut() override { visible = false; }
    void close() override {
        visible = false;
        closed = true;
    }
    void setCollectionBehavior(unsigned f) override { m_behavior = f; }
    unsigned collectionBehavior() const override { return m_behavior; }

    std::vector<Rect> frames;
    bool visible = false;
    bool closed = false;
    int makeKeyCalls = 0;
    int resignKeyCalls = 0;
    int orderFrontCalls = 0;
    // The owner destroys its window; a test that wants the last state reads it here.
    std::function<void(const FakePanelWindow&)> onDestroy;

private:
    Rect m_frame;
    bool m_ignores = true;
    bool m_allowsKey = false;
    bool m_key = false;
    unsigned m_behavior = 0;
};

} // namespace vanto::test
