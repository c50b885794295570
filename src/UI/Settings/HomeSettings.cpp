/*
 * Builds the page of the home row around one preference, the ordered list of shown cards.
 * HomeWidgetList handles the cards in that list, and the Hidden section offers the remaining ones,
 * each with a button that appends it. The button only writes the preference; the subscription to
 * it then calls buildHidden(), which makes the rows anew. The static helpers work on plain lists
 * and touch neither the page nor the preferences.
 */
#include "UI/Settings/HomeSettings.h"

#include <algorithm>

#include "Model/Services/MediaController.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Settings/HomeWidgetList.h"
#include "UI/Settings/SettingsBinding.h"
#include "UI/Settings/SettingsEnvironment.h"
#include "UI/Settings/SymbolButton.h"

namespace vanto {

namespace {
QString titleOf(HomeWidget w) {
    const std::string_view t = title(w);
    // A string_view need not end in a zero, so the length is passed along.
    return QString::fromUtf8(t.data(), int(t.size()));
}

} // namespace

std::string_view HomeSettings::symbol(HomeWidget widget) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a card added without a symbol.
    switch (widget) {
    case HomeWidget::media:
        return "music.note";
    case HomeWidget::calendar:
        return "calendar";
    case HomeWidget::tasks:
        return "checklist";
    case HomeWidget::ai:
        return "sparkles";
    case HomeWidget::battery:
        return "battery.75percent";
    case HomeWidget::timer:
        return "timer";
    case HomeWidget::awake:
        return "cup.and.saucer.fill";
    case HomeWidget::mirror:
        return "camera";
    }
    return "";
}

// The order is that of allCases(), not the order in which cards were hidden, so a hidden card
// returns to the same place among the others.
std::vector<HomeWidget> HomeSettings::hidden(const std::vector<HomeWidget>& widgets) {
    std::vector<HomeWidget> out;
    for (HomeWidget w : allCases<HomeWidget>())
        if (std::find(widgets.begin(), widgets.end(), w) == widgets.end()) out.push_back(w);
    return out;
}

// Moving entry 0 of A B C D to gap 3 gives B C A D, and moving entry 3 to gap 1 gives A D B C. The
// gaps `from` and `from` + 1 on either side of the entry leave the list as it was. A `from` past
// the end changes nothing, and a larger `offset` means the end.
std::vector<HomeWidget> HomeSettings::move(std::vector<HomeWidget> widgets, std::size_t from,
                                           std::size_t offset) {
    if (from >= widgets.size()) return widgets;
    offset = std::min(offset, widgets.size());
    const HomeWidget moving = widgets[from];
    widgets.erase(widgets.begin() + std::ptrdiff_t(from));
    // Erasing the entry shifts the later gaps down by one: in the first example gap 3 becomes 2,
    // between C and D. Without this the card would land one place too far.
    if (offset > from) --offset;
    widgets.insert(widgets.begin() + std::ptrdiff_t(offset), moving);
    return widgets;
}

HomeSettings::HomeSettings(SettingsEnvironment& env, QWidget* parent)
    : SettingsForm(parent), m_prefs(env.prefs) {
    FormSection* order = addSection(
        QStringLiteral("On Home, in this order"),
        QStringLiteral(
            "Drag to reorder, here or in the notch (drag the small bar on top of a widget). S, M and L "
            "set how wide each one is; in the notch, right-click a widget\u2019s bar. When they don\u2019t "
            "all fit, Home scrolls sideways."));
    order->addRow(new HomeWidgetList(m_prefs));
    m_hidden = addSection(QStringLiteral("Hidden"));
    // m_hidden must exist before this line, as the callback fills it.
    m_bag += m_prefs.widgets.sink([this](const std::vector<HomeWidget>& w) { buildHidden(w); });
    buildOptions(env);
    finish();
}

void HomeSettings::buildHidden(const std::vector<HomeWidget>& widgets) {
    m_hidden->clearRows();
    const std::vector<HomeWidget> off = hidden(widgets);
    // With every card on Home the section would be an empty box, so it is hidden along with its
    // title.
    m_hidden->setVisible(!off.empty());
    for (HomeWidget w : off) {
        auto* show =
            new SymbolButton("plus.circle.fill", QColor(52, 199, 89), QStringLiteral("Show ") + titleOf(w));
        show->setObjectName(QStringLiteral("show-") +
                            QString::fromLatin1(rawValue(w).data(), int(rawValue(w).size())));
        // Queued: the button goes with the rows rebuilt from the new list.
        connect(
            show, &QAbstractButton::clicked, this,
            [this, w] {
                // Starts from the list as it stands when the queued call runs, not from the one
                // the row was built with, so changes made in between are kept. The card goes to
                // the end of the row.
                std::vector<HomeWidget> next = m_prefs.widgets();
                next.push_back(w);
                m_prefs.widgets = next;
            },
            Qt::QueuedConnection);
        m_hidden->addRow(
            Form::row({Form::symbolTitle(std::string(symbol(w)), titleOf(w), true), nullptr, show}));
    }
}

void HomeSettings::buildOptions(SettingsEnvironment& env) {
    FormSection* media = addSection(QStringLiteral("Now Playing"));
    Binding::toggleRow(*media, QStringLiteral("Show the album art beside the notch while music plays"),
                       m_prefs.mediaBesideNotch, "mediaBesideNotch", m_bag);
    Binding::toggleRow(*media, QStringLiteral("Show the song\u2019s name when the track changes"),
                       m_prefs.mediaPopOnTrackChange, "mediaPopOnTrackChange", m_bag);
    auto* source = Form::secondary(QString());
    source->setObjectName(QStringLiteral("mediaBackend"));
    // Needs env.app.media to be set, as it is used without a check. The label follows the
    // backend's name if it changes while the page exists.
    m_bag += env.app.media->backend.sink(
        [source](const std::string& b) { source->setText(QString::fromStdString(b)); });
    media->addRow(Form::row(QStringLiteral("Reads from"), source));

    FormSection* more = addSection(QStringLiteral("Timer and Mirror"));
    Binding::toggleRow(*more, QStringLiteral("Play a sound when a timer ends"), m_prefs.timerSound,
                       "timerSound", m_bag);
    Binding::toggleRow(*more, QStringLiteral("Flip the mirror like a real mirror"), m_prefs.mirrorFlip,
                       "mirrorFlip", m_bag);
}

} // namespace vanto
