/*
 * Asks the user a yes-or-no question in a warning box and blocks until it is answered.
 */
#include "Linux/ConsentAlertQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vanto {

// Widgets need a QApplication; with a plain QCoreApplication, or none, ask() returns false without
// showing anything.
bool ConsentAlertQt::available() const {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool ConsentAlertQt::ask(const std::string& message, const std::string& informative,
                         const std::string& confirm, const std::string& cancel) {
    if (!available()) return false;
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(message));
    box.setInformativeText(QString::fromStdString(informative));
    QPushButton* yes = box.addButton(QString::fromStdString(confirm), QMessageBox::AcceptRole);
    box.addButton(QString::fromStdString(cancel), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    // Escape or closing the window counts as the cancel button, so both give false.
    return box.clickedButton() == yes;
}

} // namespace vanto
