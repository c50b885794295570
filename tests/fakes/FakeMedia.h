/*
 * Replaces image decoding, application lookup, sleep notices and player scripting with in-memory
 * versions that a test can steer. Tests fill the public sets and maps, the code under test calls
 * the overrides, and the tests then read the counters and call lists. Events run the other way:
 * sleep(), wake() and announce() reach the callbacks registered earlier. FakeImage links the codec
 * and the applications, as both hand it out as an ImagePtr.
 */
#pragma once

#include <charconv>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Core/Color.h"
#include "Core/ListenerList.h"
#include "Ports/Applications.h"
#include "Ports/ImageCodec.h"
#include "Ports/PlayerScripting.h"
#include "Ports/SleepEvents.h"

namespace vanto::test {

class FakeImage final : public Image {
public:
    ~FakeImage() override;
    FakeImage(int w, int h, Color avg) : w(w), h(h), avg(avg) {}
    int pixelWidth() const override { return w; }
    int pixelHeight() const override { return h; }
    int w, h;
    Color avg;
};

// "img:W:H:R:G:B" decodes to a W by H image whose average colour is R, G, B (0 to 255); anything
// else is no image.
class FakeImageCodec final : public ImageCodec {
public:
    ~FakeImageCodec() override;
    int decodes = 0;
    // The int is ignored, so the image keeps the size in the string. For example,
    // "img:64:32:255:0:0" gives a 64 by 32 image with average 255, 0, 0. The counter also rises
    // for input that is no image.
    ImagePtr downsample(const std::string& bytes, int) override {
        ++decodes;
        if (bytes.rfind("img:", 0) != 0) return nullptr;
        int v[5] = {};
        const char* p = bytes.data() + 4;
        const char* end = bytes.data() + bytes.size();
        for (int& x : v) {
            auto r = std::from_chars(p, end, x);
            // from_chars stops at the colon, so one character is skipped to reach the next number;
            // at the end of the bytes nothing is skipped, which keeps p within range.
            p = r.ptr + (r.ptr < end ? 1 : 0);
        }
        return std::make_shared<FakeImage>(v[0], v[1], Color::rgb(v[2], v[3], v[4]));
    }
    std::optional<Color> averageColor(const Image& image) override {
        if (auto* f = dynamic_cast<const FakeImage*>(&image)) return f->avg;
        return std::nullopt;
    }
};

class FakeApplications final : public Applications {
public:
    ~FakeApplications() override;
    std::set<std::string> installed;
    std::vector<std::string> iconLookups, opened;
    ImagePtr icon(const std::string& id) override {
        iconLookups.push_back(id);
        return installed.count(id) ? std::make_shared<FakeImage>(64, 64, Color::white()) : nullptr;
    }
    // Only successful opens are recorded, while icon() also records lookups of ids that are not
    // installed.
    bool open(const std::string& id) override {
        if (!installed.count(id)) return false;
        opened.push_back(id);
        return true;
    }
};

class FakeSleepEvents final : public SleepEvents {
public:
    ~FakeSleepEvents() override;
    bool available() const override { return true; }
    Subscription onWillSleep(std::function<void()> fn) override { return m_sleep.add(std::move(fn)); }
    Subscription onDidWake(std::function<void()> fn) override { return m_wake.add(std::move(fn)); }
    void sleep() { m_sleep.notify(); }
    void wake() { m_wake.notify(); }

private:
    ListenerList<> m_sleep, m_wake;
};

class FakePlayerScripting final : public PlayerScripting {
public:
    ~FakePlayerScripting() override;
    std::set<std::string> running;
    std::map<std::string, Reading> readings;
    std::map<std::string, std::string> downloads;
    std::vector<std::string> queried, commands, fetched;

    bool isRunning(const std::string& id) override { return running.count(id) > 0; }
    std::optional<Reading> query(const std::string& id) override {
        queried.push_back(id);
        auto it = readings.find(id);
        if (it == readings.end()) return std::nullopt;
        return it->second;
    }
    void command(const std::string& id, const std::string& c) override { commands.push_back(id + ": " + c); }
    // The key ties the subscription to its own entry, so ending one leaves other observers of the
    // same id in place. The callback holds this, so the fake must outlive the subscription.
    Subscription observe(const std::string& id, std::function<void()> fn) override {
        int key = m_next++;
        m_observers[key] = {id, std::move(fn)};
        return Subscription([this, key] { m_observers.erase(key); });
    }
    std::optional<std::string> download(const std::string& url) override {
        fetched.push_back(url);
        auto it = downloads.find(url);
        if (it == downloads.end()) return std::nullopt;
        return it->second;
    }
    void announce(const std::string& id) {
        // Runs over a copy because an observer may add or erase entries while it is called; one
        // erased midway is still called from the copy.
        auto copy = m_observers;
        for (auto& [k, o] : copy)
            if (o.first == id) o.second();
    }

    static Reading playing(const std::string& title, const std::string& artist, double position,
                           double duration, const std::string& state = "playing") {
        Reading r;
        r.items = 7;
        r.state = state;
        r.title = title;
        r.artist = artist;
        r.album = "Album";
        r.position = position;
        r.duration = duration;
        return r;
    }

private:
    int m_next = 0;
    std::map<int, std::pair<std::string, std::function<void()>>> m_observers;
};

} // namespace vanto::test
