/*
 * Shows the real message box and answers it from a timer, because ask() returns only after a
 * button is clicked.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "Linux/ConsentAlertQt.h"

using namespace vanto;

namespace {
// Answers the alert once it is up, by clicking the button with the title.
void answerWith(const QString& title, QString* seenText) {
    // Must be queued before ask(): the timer fires once the event loop of the box runs. The lambda
    // copies the pointer, so the string behind seenText has to live until then.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *seenText = box->text() + "\n" + box->informativeText();
        for (auto* b : box->buttons())
            if (b->text() == title) b->click();
    });
}
} // namespace

TEST(ConsentAlertQt, AnswersTrueOnlyForTheConfirmingButton) {
    ConsentAlertQt alert;
    ASSERT_TRUE(alert.available());
    QString seen;
    answerWith("Continue", &seen);
    EXPECT_TRUE(alert.ask("Keep it awake?", "First.\n\nSecond.", "Continue", "Cancel"));
    EXPECT_EQ(seen, "Keep it awake?\nFirst.\n\nSecond.");
    answerWith("Cancel", &seen);
    EXPECT_FALSE(alert.ask("Keep it awake?", "x", "Continue", "Cancel"));
}
