#pragma once

#include <QImage>
#include <memory>

#include "NotchTestEnv.h"
#include "RenderTools.h"
#include "UI/Notch/NotchContext.h"
#include "UI/Notch/NotchRootView.h"

namespace vanto::test {

// Test tooling: builds a notch root view for a scene and renders it offscreen at scale 2.
struct NotchScene {
    NotchTestEnv env;
    NotchContext ctx;
    std::unique_ptr<NotchModel> model;
    std::unique_ptr<NotchRootView> root;

    // A closed notch on the 1512 by 982 laptop display, demo values in the context.
    explicit NotchScene(NotchGeometry geometry = laptopGeometry());
    ~NotchScene();

    // Runs the model's deferred work and lays the view out at the panel's size for the shape.
    void settle();
    // The panel's frame size for the current shape: 80 wider and 26 taller.
    QSize panelSize() const;
    // The root view rendered at device pixel ratio 2, on transparency or on a backdrop.
    QImage render(bool backdrop = false);
};

} // namespace vanto::test
