// The real message and question boxes, on Qt's offscreen platform: a timer plays the user.
#include "framework/system/QtSystemServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fw::system {
namespace {

// What the box on screen showed when the user answered.
struct Seen {
    // Copied from the box on screen by the timer; if ask() returns without ever showing a box,
    // every field keeps its default.
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<std::string> buttons;
    std::string defaultButton;
    std::string title;
};

// Each test gets its own QtSystemServices, built after main has created the QApplication that the
// boxes need.
class QtMessageBoxes : public ::testing::Test {
protected:
    // Runs `ask` while a timer, once the box is up, notes what it shows and answers it.
    template <class Ask>
    Seen Run(Ask ask, const std::function<void(QMessageBox&)>& answer) {
        // Polling is needed because ask() does not return while the box is up: only timers
        // serviced by the box's own modal loop can reach it.
        Seen seen;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks before the box is shown are skipped, so the timer keeps polling until it can
            // see the box.
            if (box == nullptr || !box->isVisible()) return;
            // Stopped first so that a later tick cannot record the same box again, append its
            // buttons twice, or answer a box that is already closing.
            timer.stop();
            seen.text = box->text().toStdString();
            seen.icon = box->icon();
            seen.title = box->windowTitle().toStdString();
            for (QAbstractButton* button : box->buttons()) seen.buttons.push_back(button->text().toStdString());
            if (box->defaultButton() != nullptr) seen.defaultButton = box->defaultButton()->text().toStdString();
            // Runs inside the box's loop; the box closing is what lets ask() return.
            answer(*box);
        });
        timer.start();
        // Blocks until the box is answered; the timer and seen are locals, so they are still alive
        // when the slot runs.
        ask();
        return seen;
    }

    QtSystemServices services;
};

// Yields nullptr when no button has that text, and the cases call click() on the result directly,
// so the texts must match the ones given to AskQuestion.
QAbstractButton* ButtonNamed(QMessageBox& box, const char* text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == QString::fromUtf8(text)) return button;
    }
    return nullptr;
}

TEST_F(QtMessageBoxes, aQuestionShowsItsTextAndTwoButtonsAndTellsWhichWasTaken) {
    struct Case {
        const char* what;
        std::function<void(QMessageBox&)> answer;
        bool accepted;
    };
    const Case cases[] = {
        {"Replace clicked", [](QMessageBox& box) { ButtonNamed(box, "Replace")->click(); }, true},
        {"Cancel clicked", [](QMessageBox& box) { ButtonNamed(box, "Cancel")->click(); }, false},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"Return takes the default", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected answer, so a call that never assigns it fails the
        // check.
        bool accepted = !c.accepted;
        const Seen seen = Run([&] { accepted = services.AskQuestion("Replace 3 pages?", "Replace", "Cancel"); },
                              c.answer);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(seen.text, "Replace 3 pages?");
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.buttons.size(), 2u);
        EXPECT_EQ(seen.defaultButton, "Cancel");
    }
}

TEST_F(QtMessageBoxes, aMessageShowsItsTextUntilOK) {
    bool returned = false;
    const Seen seen = Run(
        [&] {
            services.ShowMessage("Page 2 could not be saved.");
            returned = true;
        },
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    EXPECT_TRUE(returned);
    EXPECT_EQ(seen.text, "Page 2 could not be saved.");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    // A plain message has exactly one button.
    EXPECT_EQ(seen.buttons, std::vector<std::string>{"OK"});
}

// The boxes carry the name that the program gives, as its main window does; until it gives one,
// Qt's name for the application.
TEST_F(QtMessageBoxes, boxesAreTitledWithTheProgramsName) {
    const auto ok = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
    const auto message = [&] { services.ShowMessage("A message."); };
    const auto question = [&] { services.AskQuestion("A question?", "Yes", "No"); };

    // Before any title is set, the box takes the application's display name.
    EXPECT_EQ(Run(message, ok).title, QApplication::applicationDisplayName().toStdString());
    SetBoxTitle("Strobelle 1.0");
    EXPECT_EQ(Run(message, ok).title, "Strobelle 1.0");
    EXPECT_EQ(Run(question, ok).title, "Strobelle 1.0");
    // Clears the title again so that it does not carry over into later tests.
    SetBoxTitle("");
}

}  // namespace
}  // namespace fw::system

// InitGoogleTest runs first and removes its own flags from argc and argv, so Qt sees only the
// arguments that remain; the QApplication must then outlive every test, since the boxes are
// widgets.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
