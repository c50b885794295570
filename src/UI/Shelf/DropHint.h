#pragma once

#include <QWidget>
#include <functional>

namespace vanto {

class ShelfCapsuleButton;

// What an empty shelf shows: where to drop things, how else to add them, and a Paste button; it
// lights up while something is dragged over the panel.
class DropHint : public QWidget {
    Q_OBJECT
public:
    explicit DropHint(std::function<void()> paste, QWidget* parent = nullptr);
    void setTargeted(bool on);
    bool targeted() const { return m_targeted; }
    QString headline() const;
    ShelfCapsuleButton* pasteButton() const { return m_paste; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void place();
    bool m_targeted = false;
    ShelfCapsuleButton* m_paste;
};

} // namespace vanto
