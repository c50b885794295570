#pragma once

#include <QWidget>
#include <functional>

class QMimeData;

namespace vanto {

class ShelfCapsuleButton;
class ShelfModel;

// The target for sending what is dropped on it to nearby devices, with a button that opens the
// file manager. A drag over it still counts as over the panel (`dragInside`), so the page does
// not swap it away under the pointer. Where nothing can be sent, it takes no drop and does not
// light up.
class AirDropZone : public QWidget {
    Q_OBJECT
public:
    AirDropZone(ShelfModel& shelf, std::function<void(bool)> dragInside,
                std::function<bool(const QMimeData&)> send, QWidget* parent = nullptr);
    bool targeted() const { return m_targeted; }
    QString caption() const;
    ShelfCapsuleButton* openButton() const { return m_open; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    bool canSend() const;
    void setTargeted(bool on);
    void place();

    ShelfModel& m_shelf;
    std::function<void(bool)> m_dragInside;
    std::function<bool(const QMimeData&)> m_send;
    ShelfCapsuleButton* m_open;
    bool m_targeted = false;
};

} // namespace vanto
