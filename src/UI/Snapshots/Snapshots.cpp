#include "UI/Snapshots/Snapshots.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "Model/Notch/NotchModel.h"
#include "Model/Services/BatteryMonitor.h"
#include "Model/Services/CalendarService.h"
#include "Model/Services/RemindersService.h"
#include "Model/Services/ShelfModel.h"
#include "Model/Services/TimerModel.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Shelf/ShelfView.h"
#include "UI/Snapshots/PictureWriter.h"
#include "UI/Snapshots/Stage.h"

namespace vanto::Snapshots {

namespace {

using std::chrono::seconds;

// Lets queued main-queue work (published deliveries, the notch model's derivations) run first.
void runMainLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Every still picture shows the shelf's file icons, which are found on a worker thread: ask for all
// of them at once and wait for the answers (tens of milliseconds), a second at the most.
void waitForIcons(ShelfModel& shelf) {
    for (const ShelfItem& item : shelf.items()) {
        (void)shelf.icon(item, ShelfModel::tileIcon);
        (void)shelf.icon(item, ShelfModel::peekIcon);
    }
    QElapsedTimer clock;
    clock.start();
    while (shelf.iconsComing() && clock.elapsed() < 1000)
        runMainLoop(5);
}

// The stage drawn at scale 2; nothing when no image can be made.
std::optional<QImage> renderImage(NotchModel& model, int height, NotchContext& context) {
    Stage stage(model, height, context);
    stage.settle();
    // The wallpaper covers every pixel, so the picture is opaque and needs no alpha channel.
    QImage image(Stage::kWidth * 2, height * 2, QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    image.setDevicePixelRatio(2);
    image.setDotsPerMeterX(5669); // 144 dpi: two pixels to the point
    image.setDotsPerMeterY(5669);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        stage.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return image;
}

// One run of the scenes over one notch model; what the scenes change and put back lives here.
class SceneRun {
public:
    SceneRun(const std::string& folder, const Hub& hub)
        : m_folder(QString::fromStdString(folder)), m_hub(hub), m_app(hub.app), m_prefs(hub.prefs),
          m_model(1, demoGeometry(), hub.environment) {}

    struct Scene {
        const char* name;
        int height;
        std::function<void(SceneRun&)> steps;
        std::function<void(SceneRun&)> after = {};
    };

    // The last picture is written before the run ends.
    void finish() { m_writer.finish(); }

    void play(const Scene& scene) {
        scene.steps(*this);
        render(scene.name, scene.height);
        if (scene.after) scene.after(*this);
    }

    // Before every scene's moment, live activity or tab: the bare closed notch on the Home tab.
    // The live activity stays: nothing recomputes it in this mode.
    void reset() {
        m_model.close();
        m_app.dismissMoment();
        m_model.tab = NotchTab::home;
    }
    void open(NotchTab tab) { m_model.open(tab); }
    void show(Moment moment) { m_app.show(moment); }
    TimePoint now() const { return m_hub.queue.now(); }
    AppModel& app() { return m_app; }
    Prefs& prefs() { return m_prefs; }

    void rememberRow() { m_widgets = m_prefs.widgets(); }
    void rememberSizesAndAI() {
        m_sizes = m_prefs.widgetSizes();
        m_tools = m_prefs.aiTools();
        m_limits = m_prefs.aiLimits();
    }
    const std::vector<HomeWidget>& rememberedRow() const { return m_widgets; }
    void putBack() {
        m_prefs.widgets = m_widgets;
        m_prefs.widgetSizes = m_sizes;
        m_prefs.aiTools = m_tools;
        m_prefs.aiLimits = m_limits;
    }

private:
    void render(const char* name, int height) {
        runMainLoop(50);
        auto image = renderImage(m_model, height, m_hub.context);
        if (image)
            m_writer.write(std::move(*image),
                           m_folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"), name);
        else
            m_writer.fail(name);
    }

    QString m_folder;
    const Hub& m_hub;
    AppModel& m_app;
    Prefs& m_prefs;
    NotchModel m_model;
    PictureWriter m_writer;
    std::vector<HomeWidget> m_widgets;
    std::map<std::string, std::string> m_sizes;
    std::vector<AITool> m_tools;
    std::vector<AILimit> m_limits;
};

using W = HomeWidget;

void openOn(SceneRun& r, NotchTab tab) {
    r.reset();
    r.open(tab);
}

Moment meetingSoon(SceneRun& r) {
    const auto& events = r.app().calendar ? r.app().calendar->events() : std::vector<CalendarEvent>{};
    CalendarEvent e = events.empty() ? CalendarEvent{} : events.front();
    e.start = r.now() + seconds(120);
    e.end = r.now() + seconds(1920);
    e.allDay = false;
    e.location = std::nullopt;
    return Moment(Moment::Meeting{e});
}

Moment secondTaskDue(SceneRun& r) {
    const auto& tasks = r.app().reminders ? r.app().reminders->tasks() : std::vector<TaskItem>{};
    return Moment(Moment::Task{tasks.size() > 1 ? tasks[1] : TaskItem{}});
}

Moment charging(SceneRun& r) {
    return Moment(Moment::Power{r.app().battery ? r.app().battery->state() : BatteryState{}});
}

std::optional<ShelfItem> firstPicture(const std::vector<ShelfItem>& items) {
    for (const ShelfItem& item : items) {
        const std::string title = item.title();
        if (title.size() >= 4 && title.compare(title.size() - 4, 4, ".png") == 0) return item;
    }
    return std::nullopt;
}

void startTimer(SceneRun& r) {
    if (r.app().timer) r.app().timer->start(1500, "");
}

void cancelTimer(SceneRun& r) {
    if (r.app().timer) r.app().timer->cancel();
}

const std::vector<SceneRun::Scene>& scenes() {
    static const std::vector<SceneRun::Scene> table{
        {"01-closed", 120, [](SceneRun& r) { r.reset(); }},
        {"02-music-beside", 120,
         [](SceneRun& r) {
             r.reset();
             r.app().live = Live::media;
         }},
        {"03-volume", 120,
         [](SceneRun& r) {
             r.reset();
             r.show(Moment(Moment::Volume{0.62, false}));
         }},
        {"04-brightness", 120,
         [](SceneRun& r) {
             r.reset();
             r.show(Moment(Moment::Brightness{0.4}));
         }},
        {"05-charging", 160,
         [](SceneRun& r) {
             r.reset();
             r.show(charging(r));
         }},
        {"06-airpods", 160,
         [](SceneRun& r) {
             r.reset();
             r.show(Moment(Moment::Output{OutputDevice{0, "AirPods Pro", OutputDevice::Kind::airpodsPro}}));
         }},
        {"07-meeting", 160,
         [](SceneRun& r) {
             r.reset();
             r.show(meetingSoon(r));
         }},
        {"08-home", 300, [](SceneRun& r) { openOn(r, NotchTab::home); }},
        {"09-shelf", 300, [](SceneRun& r) { openOn(r, NotchTab::shelf); }},
        {"10-shelf-empty", 300,
         [](SceneRun& r) {
             r.app().shelf->items = std::vector<ShelfItem>{};
             openOn(r, NotchTab::shelf);
         }},
        {"11-timer-beside", 120,
         [](SceneRun& r) {
             r.app().shelf->items = demoShelf(r.now());
             r.reset();
             startTimer(r);
             r.app().live = Live::timer;
         }},
        {"12-home-timer", 300,
         [](SceneRun& r) {
             r.rememberRow();
             r.prefs().widgets = std::vector<W>{W::media, W::timer, W::battery};
             openOn(r, NotchTab::home);
         }},
        {"13-home-all-widgets", 300,
         [](SceneRun& r) {
             r.prefs().widgets = std::vector<W>{W::media,   W::calendar, W::tasks, W::ai,
                                                W::battery, W::timer,    W::awake, W::mirror};
             openOn(r, NotchTab::home);
         }},
        {"14-home-calendar-tasks-awake", 300,
         [](SceneRun& r) {
             r.prefs().widgets = std::vector<W>{W::calendar, W::tasks, W::awake};
             openOn(r, NotchTab::home);
         }},
        {"15-home-ai", 300,
         [](SceneRun& r) {
             r.prefs().widgets = r.rememberedRow();
             cancelTimer(r);
             r.rememberSizesAndAI();
             r.prefs().widgets = std::vector<W>{W::ai, W::calendar, W::battery};
             r.prefs().aiTools = std::vector<AITool>{AITool::claude, AITool::codex};
             r.prefs().aiLimits = std::vector<AILimit>{AILimit::fiveHour, AILimit::weekly};
             r.prefs().widgetSizes = std::map<std::string, std::string>{};
             openOn(r, NotchTab::home);
         }},
        {"15b-home-ai-small", 300,
         [](SceneRun& r) {
             r.prefs().setSize(W::ai, WidgetSize::small);
             r.prefs().aiTools = std::vector<AITool>{AITool::claude};
             r.prefs().setSize(W::calendar, WidgetSize::large);
             openOn(r, NotchTab::home);
         },
         [](SceneRun& r) { r.putBack(); }},
        {"16-awake-beside", 120,
         [](SceneRun& r) {
             r.reset();
             r.app().live = Live::awake;
         }},
        {"17-task-due", 160,
         [](SceneRun& r) {
             r.reset();
             r.show(secondTaskDue(r));
         }},
        {"18-shelf-previews", 300,
         [](SceneRun& r) {
             // Asking fills the thumbnail cache; the answers arrive later on the main queue.
             for (const ShelfItem& item : r.app().shelf->items()) {
                 (void)r.app().shelf->thumbnail(item, ShelfModel::tileThumbnail);
                 (void)r.app().shelf->thumbnail(item, ShelfModel::peekThumbnail);
             }
             runMainLoop(2500);
             openOn(r, NotchTab::shelf);
         }},
        {"19-shelf-peek", 300,
         [](SceneRun& r) {
             ShelfView::snapshotPeek = firstPicture(r.app().shelf->items());
             openOn(r, NotchTab::shelf);
         },
         [](SceneRun&) { ShelfView::snapshotPeek = std::nullopt; }},
    };
    return table;
}

} // namespace

void run(const std::string& folder, const Hub& hub) {
    std::error_code ignored; // an unusable folder shows as every scene failing to write
    std::filesystem::create_directories(folder, ignored);
    hub.app.hasAnyNotchVisible = true;
    writeDemoData(hub);
    waitForIcons(*hub.app.shelf);
    SceneRun scenes(folder, hub);
    for (const auto& scene : Snapshots::scenes())
        scenes.play(scene);
}

} // namespace vanto::Snapshots
