// Long work inside a handler: the loop is served, user input is dropped, closing from the close
// box waits, all for the length of the run only.
#include "framework/ui/LongRun.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window that counts what reaches it.
class CountingWidget : public QWidget {
public:
    int presses = 0;
    int keys = 0;
    int wheels = 0;
    int others = 0;

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress: ++presses; break;
            case QEvent::KeyPress: ++keys; break;
            case QEvent::Wheel: ++wheels; break;
            case QEvent::User: ++others; break;
            default: break;
        }
        return QWidget::event(event);
    }
};

void PostInput(QWidget* widget) {
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QWheelEvent(QPointF(4, 4), QPointF(4, 4), QPoint(), QPoint(0, 120),
                                                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
}

// A close from the window's close box, as the window system sends it; whether it was taken.
bool CloseFromTheCloseBox(QWidget* widget) {
    QCloseEvent close;
    // Straight to notify, as Qt's test helpers send their input: sendEvent would make it the
    // program's own.
    QSpontaneKeyEvent::setSpontaneous(&close);
    qApp->notify(widget, &close);
    return close.isAccepted();
}

TEST(LongRun, servesPostedEventsAtOnceThenDropsTheInputGivenDuringTheRun) {
    CountingWidget window;
    window.show();
    {
        fw::LongRun run;
        PostInput(&window);
        QCoreApplication::postEvent(&window, new QEvent(QEvent::User));

        run.Serve();  // the first time, at once

        EXPECT_EQ(window.others, 1) << "served before the run ends";
        PostInput(&window);  // waits for the run's end, and goes no further
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(window.presses, 0);
    EXPECT_EQ(window.keys, 0);
    EXPECT_EQ(window.wheels, 0);

    // After the run, input reaches the window again.
    PostInput(&window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.presses, 1);
    EXPECT_EQ(window.keys, 1);
    EXPECT_EQ(window.wheels, 1);
}

TEST(LongRun, aWindowStaysOpenWhenItsCloseBoxIsUsedDuringTheRun) {
    CountingWidget window;
    window.show();
    {
        fw::LongRun run;
        EXPECT_FALSE(CloseFromTheCloseBox(&window));
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_TRUE(CloseFromTheCloseBox(&window)) << "the close box works again after the run";
}

TEST(LongRun, aModalBoxOpenedDuringTheRunTakesItsInput) {
    fw::LongRun run;
    CountingWidget box;
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    PostInput(&box);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.presses, 1);
    EXPECT_EQ(box.keys, 1);
    box.close();
}

TEST(LongRun, endingItTwiceIsEndingItOnce) {
    CountingWidget window;
    window.show();
    fw::LongRun run;
    run.End();
    run.End();
    PostInput(&window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.presses, 1);
}

}  // namespace
