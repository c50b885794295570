#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <memory>
#include <string>
#include <vector>

#include "Model/Shell/AppModel.h"
#include "Model/Shell/AppUpdater.h"
#include "Model/Shell/Prefs.h"
#include "UI/Controls/Fonts.h"
#include "UI/Settings/SettingsEnvironment.h"
#include "UI/Settings/SettingsPageViews.h"
#include "UI/Settings/ToggleSwitch.h"
#include "UI/Settings/WindowActivation.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeLoginItem.h"
#include "fakes/FakeMainQueue.h"

namespace vanto::test {

// Counts the windows asked to come to the front.
struct FakeActivation final : WindowActivation {
    std::vector<QWidget*> raised;
    void bringToFront(QWidget& w) override { raised.push_back(&w); }
};

// What the settings and welcome windows work with, on settings in memory, a hub without
// services and fakes for the desktop; `steps` records the calls out of the windows in order.
struct SettingsTestEnv {
    FakeMainQueue queue;
    FakeDefaultsStore store;
    std::unique_ptr<Prefs> prefs;
    FakeHubPorts fakes;
    std::unique_ptr<AppModel> app;
    AppUpdater updater;
    FakeLoginItem login;
    FakeActivation activation;
    std::vector<std::string> steps;
    std::unique_ptr<SettingsEnvironment> env;

    explicit SettingsTestEnv(nlohmann::json seed = nlohmann::json::object()) : store(std::move(seed)) {
        Fonts::install();
        prefs = std::make_unique<Prefs>(store, [] { return Prefs::ToolsOnMachine{}; });
        app = std::make_unique<AppModel>(queue, *prefs, fakes.ports());
        env.reset(new SettingsEnvironment{
            *prefs, *app, updater, &login, nullptr, &activation, [this] { steps.push_back("closeAll"); },
            [this] { steps.push_back("toggleHome"); }, [this] { steps.push_back("welcome"); },
            [this](std::optional<SettingsPage>) { steps.push_back("settings"); }});
        store.writes.clear();
    }
};

// The control bound to a setting, by the setting's name.
template <class W> W* control(QWidget& root, const char* name) {
    return root.findChild<W*>(QString::fromLatin1(name));
}

// Lets layouts run and rows replaced by a rebuild go, as the event loop would before a frame.
inline void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(); // the layouts those removals asked for
}

// A page as the window's detail area shows it (at its width), off screen and laid out.
inline std::unique_ptr<QWidget> showPage(SettingsPage p, SettingsEnvironment& env, int height = 560) {
    std::unique_ptr<QWidget> w(SettingsPageViews::make(p, env));
    w->resize(529, height);
    w->setAttribute(Qt::WA_DontShowOnScreen);
    w->show();
    settle();
    return w;
}

// Chooses an entry of a picker as the user does.
inline void choose(QComboBox& box, int index) {
    box.setCurrentIndex(index);
    emit box.activated(index);
}

} // namespace vanto::test
