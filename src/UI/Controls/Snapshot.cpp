/*
 * Stores the flag as a dynamic property and looks it up through the parents.
 */
#include "UI/Controls/Snapshot.h"

#include <QVariant>
#include <QWidget>

namespace vanto::Snapshot {

static constexpr const char* kProperty = "vantoSnapshot";

bool isSet(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kProperty);
        // The nearest widget carrying the property decides, so a false below a true root wins.
        if (v.isValid()) return v.toBool();
    }
    return false;
}

void set(QWidget* root, bool on) {
    if (root) root->setProperty(kProperty, on);
}

} // namespace vanto::Snapshot
