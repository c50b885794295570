/*
 * Builds single settings pages off screen over in-memory settings and checks the binding in both
 * directions: a control shows the stored value, and a user's action reaches the preferences or the
 * fakes behind them. A page test makes a SettingsTestEnv first and the page second, so that on
 * destruction the page goes before the preferences and store it works on. Controls are found by
 * object name, which for the settings switches is also the store key. Where an action rebuilds
 * rows, settle() has to run before children are looked up or counted. The text and list helpers
 * are called directly, without a page.
 */
#include <QSlider>
#include <gtest/gtest.h>

#include "RenderTools.h"
#include "SettingsTestEnv.h"
#include "UI/Notch/HomeRow.h"
#include "UI/Settings/AboutSettings.h"
#include "UI/Settings/DisplaySettings.h"
#include "UI/Settings/GeneralSettings.h"
#include "UI/Settings/HomeSettings.h"
#include "UI/Settings/HomeWidgetList.h"
#include "UI/Settings/SettingsPageViews.h"
#include "UI/Settings/SymbolButton.h"

using namespace vanto;
using namespace vanto::test;

namespace {

using W = HomeWidget;

std::unique_ptr<QWidget> page(SettingsTestEnv& t, SettingsPage p) {
    return showPage(p, *t.env);
}

// The height a widget is held at, whatever its layout has done with it so far.
int fixedHeight(const QWidget& w) {
    // Equal minimum and maximum is what a fixed height leaves on a widget. A widget that may still
    // stretch gives -1, which no expected height matches.
    return w.minimumHeight() == w.maximumHeight() ? w.minimumHeight() : -1;
}

struct BoolCase {
    SettingsPage page;
    // Serves twice: as the object name that finds the switch and as the key expected in the
    // store's write.
    const char* key;
    // A pointer to member, so the table can name a field before any Prefs exists; each round
    // applies it to its own instance.
    Published<bool> Prefs::*setting;
};

} // namespace

TEST(SettingsPages, EverySwitchShowsItsSettingAndWritesTheUsersFlipAtOnce) {
    const BoolCase cases[] = {
        {SettingsPage::general, "showMenuBarIcon", &Prefs::showMenuBarIcon},
        {SettingsPage::general, "hotKeyEnabled", &Prefs::hotKeyEnabled},
        {SettingsPage::general, "haptics", &Prefs::haptics},
        {SettingsPage::general, "shelfEnabled", &Prefs::shelfEnabled},
        {SettingsPage::displays, "showOnNonNotchDisplays", &Prefs::showOnNonNotchDisplays},
        {SettingsPage::displays, "hideInFullScreen", &Prefs::hideInFullScreen},
        {SettingsPage::home, "mediaBesideNotch", &Prefs::mediaBesideNotch},
        {SettingsPage::home, "mediaPopOnTrackChange", &Prefs::mediaPopOnTrackChange},
        {SettingsPage::home, "timerSound", &Prefs::timerSound},
        {SettingsPage::home, "mirrorFlip", &Prefs::mirrorFlip},
    };
    for (const BoolCase& c : cases) {
        // A fresh environment for each case keeps the recorded writes to that one switch.
        SettingsTestEnv t;
        auto view = page(t, c.page);
        Published<bool>& setting = (*t.prefs).*c.setting;
        auto* s = control<ToggleSwitch>(*view, c.key);
        ASSERT_NE(s, nullptr) << c.key;
        // Taken from the preferences rather than the table, so the case holds whether the default
        // is on or off.
        const bool before = setting();
        EXPECT_EQ(s->isChecked(), before) << c.key;
        EXPECT_TRUE(t.store.writes.empty()) << c.key; // showing writes nothing
        s->click();
        EXPECT_EQ(setting(), !before) << c.key;
        // Has to be an ASSERT: back() on an empty vector in the next check would be undefined.
        ASSERT_FALSE(t.store.writes.empty()) << c.key;
        EXPECT_EQ(t.store.writes.back(), (std::pair<std::string, nlohmann::json>{c.key, !before}));
        setting = before; // changed elsewhere: the switch follows
        EXPECT_EQ(s->isChecked(), before) << c.key;
    }
}

TEST(SettingsPages, PickersWriteTheChoiceAndTheHoverDelayRowFollowsTheGesture) {
    SettingsTestEnv t;
    auto general = page(t, SettingsPage::general);
    auto* gesture = control<QComboBox>(*general, "gesture");
    auto* slider = control<QSlider>(*general, "hoverDelay");
    // findChild gives null for a missing name or another type, and both pointers are used from
    // here on.
    ASSERT_TRUE(gesture && slider);
    EXPECT_EQ(gesture->currentText(), QStringLiteral("Hover over the notch"));
    EXPECT_EQ(control<QLabel>(*general, "hoverDelayText")->text(), QStringLiteral("0.1 s"));
    // choose() sets the index and then emits activated, because setCurrentIndex alone does not
    // send that signal.
    choose(*gesture, 1);
    EXPECT_EQ(t.prefs->gesture(), OpenGesture::click);
    // isVisibleTo asks whether the slider would show if the page did, so hiding the slider itself
    // or a row around it both count.
    EXPECT_FALSE(slider->isVisibleTo(general.get()));
    choose(*gesture, 0);
    EXPECT_TRUE(slider->isVisibleTo(general.get()));
    // The slider counts milliseconds: 450 is stored as 0.45 seconds. The label has one decimal,
    // and 0.45 as a double lies just above the halfway point, so it reads 0.5 s.
    slider->setValue(450);
    EXPECT_DOUBLE_EQ(t.prefs->hoverDelay(), 0.45);
    EXPECT_EQ(control<QLabel>(*general, "hoverDelayText")->text(), QStringLiteral("0.5 s"));

    auto displays = page(t, SettingsPage::displays);
    auto* which = control<QComboBox>(*displays, "display");
    auto* look = control<QComboBox>(*displays, "externalLook");
    EXPECT_EQ(which->currentText(), QStringLiteral("Every display"));
    choose(*which, 0);
    EXPECT_EQ(t.prefs->display(), DisplayChoice::notch);
    choose(*look, 1);
    EXPECT_EQ(t.prefs->externalLook(), ExternalLook::compact);
    // Islands off: the look is greyed out but kept.
    control<ToggleSwitch>(*displays, "showOnNonNotchDisplays")->click();
    // The switch starts on and the click turned it off. Greying out must not reset the picker, or
    // the compact look chosen above would be lost.
    EXPECT_FALSE(look->isEnabled());
    EXPECT_EQ(look->currentText(), QStringLiteral("A smaller island"));
}

TEST(SettingsPages, Texts) {
    struct Delay {
        double seconds;
        const char* text;
    } delays[] = {{0.02, "Instant"}, {0.09, "Instant"}, {0.1, "0.1 s"}, {0.25, "0.2 s"}, {0.8, "0.8 s"}};
    // 0.09 would round to 0.1 s, yet it is Instant, so the cut-off applies to the raw seconds
    // before rounding. 0.25 is exactly halfway in binary and is expected to go down to the even
    // digit, 0.2 s.
    for (const Delay& d : delays)
        EXPECT_EQ(GeneralSettings::delayText(d.seconds), QString::fromLatin1(d.text));
    // Only the closing sentence is compared, which is where one display and several differ in
    // wording.
    EXPECT_TRUE(DisplaySettings::footerText(1).endsWith(QStringLiteral(" 1 display connected now.")));
    EXPECT_TRUE(DisplaySettings::footerText(2).endsWith(QStringLiteral(" 2 displays connected now.")));
    EXPECT_EQ(AboutSettings::updateTitle(std::string("2.1")), QStringLiteral("Update to 2.1\u2026"));
    EXPECT_EQ(AboutSettings::updateTitle(std::nullopt), QStringLiteral("Check for Updates\u2026"));
}

TEST(SettingsPages, ALoginItemThatRefusesSpringsBack) {
    SettingsTestEnv t;
    auto general = page(t, SettingsPage::general);
    auto* login = control<ToggleSwitch>(*general, "launchAtLogin");
    EXPECT_FALSE(login->isChecked());
    login->click();
    EXPECT_TRUE(login->isChecked());
    EXPECT_TRUE(t.login.registered);
    // From here the fake turns down the change, so the second click asks for false but the
    // registration stays.
    t.login.refuse = true;
    login->click();
    EXPECT_TRUE(login->isChecked()); // the change failed: it shows what holds
    // The refused attempt is recorded as well. Setting the switch back must not count as another
    // request, which would add a third entry.
    EXPECT_EQ(t.login.calls, (std::vector<bool>{true, false}));
}

// The offset is an insertion point in the list as it was before the card is taken out. Moving
// media from 0 to offset 2 puts it in front of tasks, giving calendar, media, tasks; offset 3 is
// the end. For the card at 1, offsets 1 and 2 both mean its own place, so nothing changes, and a
// source index of 5 in a list of three leaves the list as it was.
TEST(HomeSettings, MovesFollowThePlatformsOffsetRule) {
    const std::vector<W> abc{W::media, W::calendar, W::tasks};
    struct Case {
        std::size_t from, offset;
        std::vector<W> expected;
    } cases[] = {
        {0, 2, {W::calendar, W::media, W::tasks}},
        {0, 3, {W::calendar, W::tasks, W::media}},
        {2, 0, {W::tasks, W::media, W::calendar}},
        {1, 1, abc},
        {1, 2, abc},
        {5, 0, abc},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeSettings::move(abc, c.from, c.offset), c.expected) << c.from << c.offset;
    EXPECT_EQ(HomeSettings::hidden({W::tasks, W::media}),
              (std::vector<W>{W::calendar, W::ai, W::battery, W::timer, W::awake, W::mirror}));
}

TEST(HomeSettings, TheListsFollowTheHomeRowAndEveryButtonWritesIt) {
    SettingsTestEnv t;
    const auto every = allCases<W>();
    t.prefs->widgets = std::vector<W>(every.begin(), every.end());
    auto home = page(t, SettingsPage::home);
    auto* list = control<HomeWidgetList>(*home, "widgets");
    ASSERT_NE(list, nullptr);
    // All eight cards are on the row: 8 * 34 + 8 = 280.
    EXPECT_EQ(fixedHeight(*list), 8 * 34 + 8);
    QWidget* hidden = home->findChild<QWidget*>(QStringLiteral("show-media"));
    EXPECT_EQ(hidden, nullptr);

    // Hiding removes every entry of the card; showing it again puts it last.
    t.prefs->widgets = std::vector<W>{W::media, W::tasks, W::media, W::timer};
    // Row 0 is the first of two media entries. Removing by position would leave the second one
    // behind, and the expected row has neither.
    list->rowAt(0)->findChild<SymbolButton*>(QStringLiteral("hide"))->click();
    EXPECT_EQ(t.prefs->widgets(), (std::vector<W>{W::tasks, W::timer}));
    // The hidden card's show button is looked up by name, so the rebuilt rows have to be in place
    // first.
    settle();
    auto* show = home->findChild<SymbolButton*>(QStringLiteral("show-media"));
    ASSERT_NE(show, nullptr);
    show->click();
    settle();
    EXPECT_EQ(t.prefs->widgets(), (std::vector<W>{W::tasks, W::timer, W::media}));

    // Sizes: only the chosen card changes; a card without a stored size shows M.
    EXPECT_TRUE(list->rowAt(1)->findChild<QAbstractButton*>(QStringLiteral("medium"))->isChecked());
    // Row 1 is the timer, since the home row now reads tasks, timer, media.
    list->rowAt(1)->findChild<QAbstractButton*>(QStringLiteral("large"))->click();
    EXPECT_EQ(t.prefs->size(W::timer), WidgetSize::large);
    // The whole map is compared: cards that merely show the default size must not gain an entry.
    EXPECT_EQ(t.prefs->widgetSizes(), (std::map<std::string, std::string>{{"timer", "large"}}));

    // Goes through all eight cards although three are on the row, so hiding an absent card has to
    // be harmless too.
    for (W w : allCases<W>())
        t.prefs->widgets = HomeRow::hide(t.prefs->widgets(), w);
    // Replaced rows live until their deferred deletion runs; without this the count below could
    // include stale buttons.
    settle();
    // An empty list keeps the height the same sum gives for one card: 34 + 8 = 42.
    EXPECT_EQ(fixedHeight(*list), 42);
    EXPECT_EQ(home->findChildren<SymbolButton*>(QRegularExpression(QStringLiteral("^show-"))).size(), 8);
}

TEST(SettingsPages, ASettingsFileOfWrongKindsShowsTheDefaultsAndIsLeftAlone) {
    const nlohmann::json bad = {{"showMenuBarIcon", "yes"},
                                {"hotKeyEnabled", 1},
                                {"gesture", 3},
                                {"hoverDelay", "fast"},
                                {"haptics", "no"},
                                {"shelfEnabled", nlohmann::json::array()},
                                {"display", true},
                                {"showOnNonNotchDisplays", "x"},
                                {"externalLook", 0},
                                {"hideInFullScreen", nlohmann::json::object()},
                                {"widgetSizes", nlohmann::json::array()},
                                {"mediaBesideNotch", 2},
                                {"mediaPopOnTrackChange", "y"},
                                {"timerSound", nullptr},
                                {"mirrorFlip", "z"},
                                {"hudMode", 5},
                                {"onboarded", "done"},
                                {"VantoSettings", "there"}};
    // The constructor clears the recorded writes after building the preferences and the model, so
    // the list checked below starts empty and holds what the pages themselves write.
    SettingsTestEnv t(bad);
    const nlohmann::json onDisk = t.store.all();
    for (SettingsPage p :
         {SettingsPage::general, SettingsPage::displays, SettingsPage::home, SettingsPage::about}) {
        auto view = page(t, p);
        for (auto* s : view->findChildren<ToggleSwitch*>()) {
            // One switch is expected on and the other off, so falling back to a plain false for
            // every bad value would not pass.
            if (s->objectName() == QStringLiteral("showMenuBarIcon")) {
                EXPECT_TRUE(s->isChecked());
            }
            if (s->objectName() == QStringLiteral("mediaPopOnTrackChange")) {
                EXPECT_FALSE(s->isChecked());
            }
        }
        if (p == SettingsPage::general) {
            EXPECT_EQ(control<QComboBox>(*view, "gesture")->currentText(),
                      QStringLiteral("Hover over the notch"));
            // The default of 120 milliseconds is the same delay that an untouched page labels 0.1
            // s.
            EXPECT_EQ(control<QSlider>(*view, "hoverDelay")->value(), 120);
        }
        if (p == SettingsPage::displays) {
            EXPECT_EQ(control<QComboBox>(*view, "display")->currentText(), QStringLiteral("Every display"));
        }
        if (p == SettingsPage::home) {
            // The seed has no home row, so the default one is used and must have at least one
            // card; the unusable sizes then give medium.
            QWidget* first = control<HomeWidgetList>(*view, "widgets")->rowAt(0);
            EXPECT_TRUE(first->findChild<QAbstractButton*>(QStringLiteral("medium"))->isChecked());
        }
    }
    EXPECT_TRUE(t.store.writes.empty());
    EXPECT_EQ(t.store.all(), onDisk);
    auto general = page(t, SettingsPage::general);
    control<ToggleSwitch>(*general, "haptics")->click();
    // A real flip writes its own key and nothing else; the other malformed entries are not
    // repaired along the way.
    EXPECT_EQ(t.store.writes, (std::vector<std::pair<std::string, nlohmann::json>>{{"haptics", false}}));
}

TEST(SettingsPages, AboutShowsNoUpdatesWithoutAnUpdaterAndFollowsOneThatWorks) {
    SettingsTestEnv t;
    auto about = page(t, SettingsPage::about);
    auto* updates = about->findChild<QWidget*>(QStringLiteral("updates"));
    EXPECT_FALSE(updates->isVisibleTo(about.get()));
    EXPECT_TRUE(control<QLabel>(*about, "privacy")->isVisibleTo(about.get()));
    // Changed after the page was built, so the page has to follow the updater and not just read it
    // once.
    t.updater.isEnabled = true;
    t.updater.availableVersion = std::string("2.1");
    EXPECT_TRUE(updates->isVisibleTo(about.get()));
    auto* check = control<QAbstractButton>(*about, "checkForUpdates");
    EXPECT_EQ(check->text(), QStringLiteral("Update to 2.1\u2026"));
    // Knowing of a version is not enough: the button stays disabled until the updater says it can
    // check.
    EXPECT_FALSE(check->isEnabled());
    t.updater.canCheck = true;
    EXPECT_TRUE(check->isEnabled());
    control<QAbstractButton>(*about, "showWelcome")->click();
    EXPECT_EQ(t.steps, std::vector<std::string>{"welcome"});
    // Asking for the welcome window must not by itself mark onboarding as done.
    EXPECT_FALSE(t.prefs->onboarded());
}

TEST(SettingsPages, EveryPageRenders) {
    for (SettingsPage p :
         {SettingsPage::general, SettingsPage::displays, SettingsPage::home, SettingsPage::about}) {
        SettingsTestEnv t;
        if (p == SettingsPage::home)
            t.prefs->widgets = std::vector<W>{W::media, W::calendar, W::tasks, W::ai, W::battery};
        auto view = page(t, p);
        // The page is 529 by 560 in logical units, so at twice the scale the image is 1058 by 1120
        // pixels.
        const QImage img = renderAt2x(*view);
        EXPECT_EQ(img.size(), QSize(529 * 2, 560 * 2));
        saveRender(img, std::string("settings-") + std::string(rawValue(p)));
    }
}
