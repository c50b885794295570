#pragma once

#include <QWidget>

namespace vanto {

// The application's icon: a screen-coloured tile with the black notch at its top edge.
class AppIconView : public QWidget {
    Q_OBJECT
public:
    explicit AppIconView(int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace vanto
