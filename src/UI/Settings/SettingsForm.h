#pragma once

#include <QLabel>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <string>

class QVBoxLayout;

namespace vanto {

// One group of a settings page: an optional header, a rounded box of rows divided by hairlines
// (hidden rows take no line), and an optional footer in the caption style.
class FormSection : public QWidget {
    Q_OBJECT
public:
    FormSection(const QString& header, const QString& footer, QWidget* parent = nullptr);
    // Adds a row at the end of the box and returns it.
    QWidget* addRow(QWidget* row);
    // Removes and deletes every row.
    void clearRows();
    QLabel* footer() const { return m_footer; }
    void setFooter(const QString& text);

private:
    QWidget* m_box;
    QVBoxLayout* m_rows;
    QLabel* m_footer;
};

// A settings page: a grouped form of sections stacked from the top, scrolling when it is taller
// than the window.
class SettingsForm : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsForm(QWidget* parent = nullptr);
    FormSection* addSection(const QString& header = {}, const QString& footer = {});
    // Ends the page: what follows the last section is empty space.
    void finish();

private:
    QVBoxLayout* m_sections;
};

namespace Form {
// Plain text (never read as markup), wrapping when asked.
QLabel* text(const QString& text, bool wrap = false, QWidget* parent = nullptr);
// The secondary text style, at a pixel size.
QLabel* secondary(const QString& text, qreal px = 13, bool wrap = false);
// A row of a title at the left and a control at the right.
QWidget* row(const QString& title, QWidget* control);
// A row holding widgets from left to right as given (a null entry is a flexible space).
QWidget* row(std::initializer_list<QWidget*> parts);
// A symbol followed by a title, in the secondary style when asked.
QWidget* symbolTitle(const std::string& symbol, const QString& title, bool secondary = false);
// The colour of secondary texts.
QColor secondaryColor(const QWidget& w);
} // namespace Form

} // namespace vanto
