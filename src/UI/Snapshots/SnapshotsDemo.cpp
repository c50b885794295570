#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <ctime>

#include "Core/FileBookmark.h"
#include "Model/Services/AIUsageService.h"
#include "Model/Services/BatteryMonitor.h"
#include "Model/Services/CalendarService.h"
#include "Model/Services/MediaController.h"
#include "Model/Services/RemindersService.h"
#include "Model/Services/ShelfModel.h"
#include "Model/Shell/AppModel.h"
#include "UI/Controls/Palette.h"
#include "UI/Snapshots/DemoFolder.h"
#include "UI/Snapshots/Snapshots.h"

namespace vanto::Snapshots {

namespace {

using Clock = std::chrono::system_clock;
using std::chrono::seconds;

constexpr const char* kNoteFile =
    "Shopping\n- oat milk\n- coffee beans\n- lemons\n\nCall the plumber about the kitchen tap.";
constexpr const char* kDemoLink = "https://tessaryl.example.com/";
constexpr const char* kDemoNote = "Door code 4821, 3rd floor, ring twice pls";

// Today at the time of day in the local calendar (the first such time when a clock change repeats it).
TimePoint todayAt(TimePoint now, int hour, int minute, int dayOffset = 0) {
    const std::time_t t = Clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&t, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    local.tm_mday += dayOffset;
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local));
}

CalendarEvent event(std::string id, std::string title, TimePoint start, TimePoint end, Color color,
                    std::string calendar, std::optional<std::string> location = std::nullopt,
                    std::optional<std::string> join = std::nullopt) {
    return CalendarEvent{std::move(id),       std::move(title),    start,          end, false, color,
                         std::move(calendar), std::move(location), std::move(join)};
}

std::vector<CalendarEvent> demoEvents(TimePoint now) {
    const TimePoint base = todayAt(now, 9, 41);
    std::vector<CalendarEvent> events{
        event("1", "Design review", base + seconds(540), base + seconds(2340), Palette::systemPurple(), "Work",
              std::nullopt, "https://meet.google.com/abc-defg-hij"),
        event("2", "Lunch with Maya", base + seconds(7200), base + seconds(10800), Palette::systemOrange(),
              "Home", "Café Nero"),
        event("3", "Pick up the bike", base + seconds(18000), base + seconds(19800), Palette::systemGreen(),
              "Home")};
    const TimePoint tomorrow = todayAt(now, 9, 41, 1);
    events.push_back(event("4", "Standup", tomorrow, tomorrow + seconds(900), Palette::systemPurple(), "Work"));
    events.push_back(event("5", "Dentist", tomorrow + seconds(14400), tomorrow + seconds(18000),
                           Palette::systemOrange(), "Home"));
    return events;
}

std::vector<TaskItem> demoTasks(TimePoint now) {
    return {TaskItem{"a", "Send the invoice", now - seconds(3600), true, "Work", Palette::systemRed(), {}, {}},
            TaskItem{"b", "Call mom", todayAt(now, 17, 0), true, "Home", Palette::systemBlue(), {}, {}},
            TaskItem{"c", "Buy oat milk", std::nullopt, false, "Groceries", Palette::systemYellow(), {}, {}}};
}

ClaudeAccount claude(std::string id, std::string label, std::string folder, std::string plan,
                     RateWindow fiveHour, RateWindow weekly) {
    ClaudeLimits limits{fiveHour, weekly, {}};
    return ClaudeAccount{std::move(id), std::move(label), std::move(folder),
                         ClaudeLimitsState::ok(std::move(limits), std::move(plan))};
}

void writeAIUsage(AIUsageService& ai, TimePoint now) {
    CodexLimits limits{now, "plus", RateWindow{34, 300, now + seconds(7000)},
                       RateWindow{71, 10080, now + seconds(259200)}};
    std::vector<ClaudeAccount> accounts{
        claude("work@example.com", "work", "/Users/demo/.claude", "pro",
               RateWindow{18, 300, now + seconds(11700)}, RateWindow{42, 10080, now + seconds(345600)}),
        claude("home@example.com", "home", "/Users/demo/.claude-2", "max",
               RateWindow{75, 300, now + seconds(7200)}, RateWindow{12, 10080, now + seconds(518400)})};
    ai.setDemo(CodexUsage{limits, now - seconds(1800)}, std::move(accounts));
}

void writeMedia(MediaController& media, TimePoint now) {
    media.track = Track{"Golden Hour Drive", "The Ostravines", "Notch Sessions", 214, "com.apple.Music"};
    media.isPlaying = true;
    media.elapsedBase = 83;
    media.elapsedStamp = now;
    media.rate = 1;
    media.canSeek = true;
    media.appIcon = media.icon("com.apple.Music");
    media.setArtwork(demoArtwork());
}

std::string demoContents(const std::string& name) {
    auto endsWith = [&](const char* tail) {
        const std::string t(tail);
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    if (endsWith(".png")) return demoArtwork().value_or(std::string());
    if (endsWith(".txt")) return kNoteFile;
    return "demo";
}

} // namespace

NotchGeometry demoGeometry() {
    const ScreenInfo screen{Rect{0, 0, 1512, 982}, Rect{0, 0, 1512, 950}, 32, Rect{0, 950, 663.5, 32},
                            Rect{848.5, 950, 663.5, 32}};
    return NotchGeometry(screen, std::nullopt);
}

std::optional<std::string> demoArtwork() {
    QImage image(480, 480, QImage::Format_ARGB32);
    if (image.isNull()) return std::nullopt;
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn with the origin at the bottom left, y growing upward.
        p.translate(0, 480);
        p.scale(1, -1);
        QLinearGradient sky(0, 0, 0, 480);
        sky.setColorAt(0, QColor::fromRgbF(0.98f, 0.55f, 0.24f));
        sky.setColorAt(0.5, QColor::fromRgbF(0.93f, 0.27f, 0.47f));
        sky.setColorAt(1, QColor::fromRgbF(0.35f, 0.2f, 0.55f));
        p.fillRect(QRectF(0, 0, 480, 480), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(1, 0.9f, 0.6f, 0.95f));
        p.drawEllipse(QRectF(150, 170, 180, 180));
        QPainterPath hill(QPointF(0, 200));
        hill.cubicTo(QPointF(160, 300), QPointF(300, 100), QPointF(480, 160));
        hill.lineTo(480, 0);
        hill.lineTo(0, 0);
        hill.closeSubpath();
        p.fillPath(hill, QColor::fromRgbF(0.2f, 0.1f, 0.3f, 0.85f));
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
    return png.toStdString();
}

std::vector<ShelfItem> demoShelf(TimePoint now) {
    static const char* const kFiles[] = {"Holiday plan.pdf", "Logo final.png", "Invoice 0042.pdf",
                                         "Trip photos.zip", "Notes.txt"};
    std::vector<ShelfItem> items;
    const DemoFolder folder(QDir::tempPath().toStdString() + "/vanto-demo-shelf");
    for (const char* name : kFiles) {
        // Only a file written here now is shown: anything else at that name is not ours to offer.
        if (!folder.usable() || !folder.write(name, demoContents(name))) continue;
        const std::string path = folder.path() + "/" + name;
        auto bookmark = FileBookmark::make(path);
        if (!bookmark) continue;
        items.emplace_back(Uuid::random(), ShelfItem::File{std::move(*bookmark), path}, now);
    }
    ShelfItem link(Uuid::random(), ShelfItem::Link{kDemoLink}, now);
    items.insert(items.size() >= 2 ? items.begin() + 2 : items.end(), std::move(link));
    items.emplace_back(Uuid::random(), ShelfItem::Text{kDemoNote}, now);
    return items;
}

void writeDemoData(const Hub& hub) {
    AppModel& app = hub.app;
    const TimePoint now = hub.queue.now();
    writeMedia(*app.media, now);
    app.battery->state = BatteryState{true, 0.82, true, true, false, std::nullopt, 34, false};
    app.shelf->items = demoShelf(now);
    app.calendar->access = CalendarService::Access::granted;
    app.calendar->events = demoEvents(now);
    app.reminders->access = RemindersService::Access::granted;
    app.reminders->tasks = demoTasks(now);
    writeAIUsage(*app.ai, now);
}

} // namespace vanto::Snapshots
