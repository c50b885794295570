/*
 * Registers the embedded fonts and builds the QFont objects for text and symbols. The two builders
 * name families that install() has to register first.
 */
#include "UI/Controls/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include "Core/Log.h"

// Q_INIT_RESOURCE must be used outside any namespace, so it has a function of its own here.
static void initResources() {
    Q_INIT_RESOURCE(fonts);
}

namespace vanto::Fonts {

void install() {
    static bool done = false;
    if (done) return;
    // Set before loading, so a font that fails is logged once and not tried again.
    done = true;
    initResources();
    for (const char* name : {"Inter-Regular.otf", "Inter-Medium.otf", "Inter-SemiBold.otf", "Inter-Bold.otf",
                             "MaterialIcons-Regular.ttf"}) {
        if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QLatin1String(name)) < 0)
            Log::error(std::string("couldn't load the font ") + name);
    }
    // Without this, a machine with no text font would take the symbol font as its default.
    QFont base = text(13);
    QGuiApplication::setFont(base);
}

QFont text(qreal pixelSize, QFont::Weight weight) {
    QFont f;
    f.setFamilies({QStringLiteral("Inter"), QStringLiteral("DejaVu Sans")});
    // QFont takes only sizes above zero, so 0.3 becomes 1.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(weight);
    return f;
}

QFont symbols(qreal pixelSize) {
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    return f;
}

} // namespace vanto::Fonts
