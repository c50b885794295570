/*
 * Builds the shelf's settings page once, in the constructor, and leaves later changes to
 * subscriptions. The first section binds its controls to preferences, and the shelfEnabled value
 * also decides whether the two rows below it can be used. The second section follows the shelf
 * model itself: its items drive both the count and the clear button.
 */
#include "UI/Settings/ShelfSettings.h"

#include <QPushButton>

#include "Model/Services/ShelfModel.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "UI/Settings/SettingsBinding.h"
#include "UI/Settings/SettingsEnvironment.h"

namespace vanto {

QString ShelfSettings::countText(std::size_t count) {
    return QString::number(count) + QStringLiteral(" item") + (count == 1 ? QString() : QStringLiteral("s"));
}

ShelfSettings::ShelfSettings(SettingsEnvironment& env, QWidget* parent) : SettingsForm(parent) {
    Prefs& prefs = env.prefs;
    FormSection* s =
        addSection(QString(), QStringLiteral("The shelf remembers where your files are; it doesn\u2019t copy "
                                             "them. Taking something off the shelf never deletes the file."));
    auto* use = new ToggleSwitch(QStringLiteral("Use the shelf"));
    Binding::toggle(use, prefs.shelfEnabled, "shelfEnabled", m_bag);
    s->addRow(Form::row(QStringLiteral("Use the shelf"), use));
    auto* drag = new ToggleSwitch(QStringLiteral("Open the shelf when you drag something to the notch"));
    Binding::toggle(drag, prefs.shelfOpenOnDrag, "shelfOpenOnDrag", m_bag);
    QWidget* dragRow =
        s->addRow(Form::row(QStringLiteral("Open the shelf when you drag something to the notch"), drag));
    // A stored number of days that is no choice shows no choice, and still applies.
    auto* expiry = new QComboBox;
    // Each pair holds the stored number of days and its label: a stored 7 shows "1 week", while 14
    // matches no entry.
    Binding::picker(expiry, prefs.shelfExpiryDays,
                    {{0, QStringLiteral("Never")},
                     {1, QStringLiteral("1 day")},
                     {7, QStringLiteral("1 week")},
                     {30, QStringLiteral("30 days")}},
                    "shelfExpiryDays", m_bag);
    QWidget* expiryRow = s->addRow(Form::row(QStringLiteral("Clear items after"), expiry));
    // The whole rows are disabled, labels included, and their stored values stay as they are while
    // the shelf is off. The subscription sits in m_bag, a member, which is destroyed before the
    // QWidget base deletes its child widgets.
    m_bag += prefs.shelfEnabled.sink([dragRow, expiryRow](bool on) {
        dragRow->setEnabled(on);
        expiryRow->setEnabled(on);
    });

    FormSection* held = addSection();
    auto* count = Form::secondary(QString());
    count->setObjectName(QStringLiteral("shelfCount"));
    held->addRow(Form::row(QStringLiteral("On the shelf"), count));
    auto* clear = new QPushButton(QStringLiteral("Clear the Shelf"));
    clear->setObjectName(QStringLiteral("clearShelf"));
    // Red only while it can be pressed: an empty shelf greys it out like any disabled button.
    QPalette red = clear->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        red.setColor(g, QPalette::ButtonText, QColor(215, 0, 21));
    clear->setPalette(red);
    // Used below without a null check, so the app must have a shelf when this page is made, and it
    // must outlive the page's connections.
    ShelfModel* shelf = env.app.shelf.get();
    // The click changes only the model. The count and the button follow from the items
    // subscription below, as they do when items change elsewhere.
    connect(clear, &QPushButton::clicked, this, [shelf] { shelf->clear(); });
    held->addRow(Form::row({clear, nullptr}));
    m_bag += shelf->items.sink([count, clear](const std::vector<ShelfItem>& items) {
        count->setText(countText(items.size()));
        clear->setEnabled(!items.empty());
    });
    finish();
}

} // namespace vanto
