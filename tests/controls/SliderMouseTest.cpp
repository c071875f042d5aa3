/*
 * Checks how the three-cursor slider answers the mouse: which cursor a press picks in each
 * Contrainte mode, where each drag step leaves the cursors, and what a step recomputes, draws and
 * raises. It also repeats these checks through real Qt events on the slider's widget. Most tests
 * run a table of cases against one slider. Each case resets the mode and positions with Place,
 * calls Event_MouseDown or Event_MouseDrag directly and reads the positions back with Where. The
 * window's events list shows which slider events each gesture raised, starting with the open event
 * from the build.
 */
#include "SliderFixture.h"

#include "framework/base/Numbers.h"

#include <QTest>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using testwin::At;
using testwin::Grab;

// The middle cursor's colour, looked for in a grab to tell that the slider was redrawn before the
// drag event ran.
constexpr fw::Color kMiddle = 0xFFFF00;

// Left, middle and right cursor x positions, so all three can be set and compared at once.
struct Positions {
    std::int32_t g, m, d;
};

// Overwrites the mode and all three positions, so each table case starts from its own state
// whatever the previous case left.
void Place(Slider& s, std::int32_t mode, Positions p) {
    s.Contrainte = mode;
    s.xCurseurGauche = p.g;
    s.xCurseurMilieu = p.m;
    s.xCurseurDroit = p.d;
}

Positions Where(const Slider& s) { return {s.xCurseurGauche, s.xCurseurMilieu, s.xCurseurDroit}; }

// Lets EXPECT_EQ compare Positions; the operator<< below lets gtest print a triple that fails.
bool operator==(Positions a, Positions b) { return a.g == b.g && a.m == b.m && a.d == b.d; }

std::ostream& operator<<(std::ostream& os, Positions p) {
    return os << "(" << p.g << ", " << p.m << ", " << p.d << ")";
}

// One press case: the mode, the starting positions, the press X, the cursor name expected in
// CurseurActif and the expected xClique.
struct PickCase {
    const char* what;
    std::int32_t mode;
    Positions at;
    std::int32_t X;
    const char* picked;
    std::int32_t xClique;  // and xAncienCurseur
};

// The cases pin the tie rule: in mode 2, X = 150 lies 50 from both 100 and 200, and the right
// cursor wins. In mode 0 the middle wins a tie with the left. Modes 2 and 3 leave one cursor out
// of the choice, modes 4 and 5 have a single cursor that any X picks, and modes 6 and -1 pick
// none.
TEST_F(SliderTest, MouseDownPicksTheNearestAllowedCursorAndTiesGoRight) {
    Slider& s = Open();
    const PickCase cases[] = {
        {"mode 2, exactly midway", 2, {100, -100, 200}, 150, "Droit", 200},
        {"mode 2, nearer the left", 2, {100, -100, 200}, 149, "Gauche", 100},
        {"mode 2 ignores the middle", 2, {50, 100, 250}, 100, "Gauche", 50},
        {"mode 2, both at the start", 2, {5, -100, 5}, 300, "Droit", 5},
        {"mode 0, all three together", 0, {100, 100, 100}, 50, "Droit", 100},
        {"mode 1, all three together", 1, {100, 100, 100}, 400, "Droit", 100},
        {"mode 0, left and middle tie", 0, {100, 200, 300}, 150, "Milieu", 200},
        {"mode 0, nearest the middle", 0, {50, 150, 250}, 160, "Milieu", 150},
        {"mode 1, far left of everything", 1, {50, 150, 250}, -500, "Gauche", 50},
        {"mode 3, left and middle together", 3, {100, 100, 300}, 10, "Milieu", 100},
        {"mode 3 ignores the right", 3, {50, 150, 250}, 250, "Milieu", 150},
        {"mode 3, nearer the left", 3, {50, 150, 250}, 99, "Gauche", 50},
        {"mode 4, anywhere", 4, {5, 300, 10}, 5, "Milieu", 300},
        {"mode 5, anywhere", 5, {300, 5, 5}, 5, "Gauche", 300},
        {"mode 6 picks nothing", 6, {50, 150, 250}, 150, "before", 7},
        {"mode -1 picks nothing", -1, {50, 150, 250}, 150, "before", 7},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        Place(s, c.mode, c.at);
        // These are sentinels: a mode that picks nothing must leave "before" and 7 untouched,
        // while a picking mode replaces xClique and xAncienCurseur with the picked cursor's
        // position.
        s.CurseurActif = "before";
        s.xClique = 7;
        s.xAncienCurseur = 7;
        // The press reports true in every listed mode, including the modes that pick nothing.
        EXPECT_TRUE(s.Event_MouseDown(c.X, 3));
        EXPECT_EQ(s.CurseurActif, c.picked);
        EXPECT_EQ(s.xClique, c.xClique);
        EXPECT_EQ(s.xAncienCurseur, c.xClique);
        EXPECT_EQ(Where(s), c.at);  // a press moves nothing
    }
    EXPECT_EQ(LastWindow().events, std::vector<std::string>{"Slider1.OpenIndividuel"});  // and raises nothing
}

// One drag case: the mode, the starting positions, the cursor already picked, the pointer X of a
// single step and the expected positions.
struct DragCase {
    const char* what;
    std::int32_t mode;
    Positions from;
    const char* actif;
    std::int32_t X;
    Positions to;
};

// On the default 358-pixel slider the track runs from 5 to 353. Mode 2 keeps left <= right and
// mode 0 keeps left < middle < right. In modes 1, 3, 4 and 5 the picked cursor is only clamped.
// Mode 7 and an empty CurseurActif move nothing.
TEST_F(SliderTest, DragStepsHoldTheCursorAsTheModeSays) {
    Slider& s = Open();  // 358 wide: the track runs from 5 to 353
    const DragCase cases[] = {
        // Clamps inside the track; P / 2.0 = 5.5 is not floored, int(5.5) = 5.
        {"clamp low at 5", 4, {-100, 100, -100}, "Milieu", 5, {-100, 5, -100}},
        {"clamp low below 5", 4, {-100, 100, -100}, "Milieu", 4, {-100, 5, -100}},
        {"clamp low far out", 4, {-100, 100, -100}, "Milieu", -50, {-100, 5, -100}},
        {"6 is inside", 4, {-100, 100, -100}, "Milieu", 6, {-100, 6, -100}},
        {"353 is inside", 4, {-100, 100, -100}, "Milieu", 353, {-100, 353, -100}},
        {"clamp high at 354", 4, {-100, 100, -100}, "Milieu", 354, {-100, 353, -100}},
        {"clamp high far out", 4, {-100, 100, -100}, "Milieu", 1000, {-100, 353, -100}},
        {"mode 1, left clamps low", 1, {50, 150, 250}, "Gauche", 3, {5, 150, 250}},
        {"mode 1, right clamps high", 1, {50, 150, 250}, "Droit", 400, {50, 150, 353}},
        {"mode 1 keeps no order", 1, {100, 150, 200}, "Milieu", 300, {100, 300, 200}},
        {"mode 3, left clamps high too", 3, {50, 150, 250}, "Gauche", 360, {353, 150, 250}},
        {"mode 5 moves the left cursor", 5, {300, -100, -100}, "Gauche", -3, {5, -100, -100}},
        {"mode 5, inside", 5, {300, -100, -100}, "Gauche", 200, {200, -100, -100}},
        // Mode 2: left <= right, the two may share a position.
        {"mode 2, left stops on right", 2, {50, -100, 100}, "Gauche", 150, {100, -100, 100}},
        {"mode 2, right stops on left", 2, {50, -100, 100}, "Droit", 20, {50, -100, 50}},
        {"mode 2, left clamps low", 2, {50, -100, 100}, "Gauche", 0, {5, -100, 100}},
        {"mode 2, right clamps high", 2, {50, -100, 100}, "Droit", 400, {50, -100, 353}},
        {"mode 2, left reaches right", 2, {50, -100, 100}, "Gauche", 100, {100, -100, 100}},
        {"mode 2 ignores the middle", 2, {50, 60, 100}, "Milieu", 200, {50, 60, 100}},
        // Mode 0: strict order left < middle < right.
        {"mode 0, left stops before middle", 0, {50, 150, 250}, "Gauche", 200, {149, 150, 250}},
        {"mode 0, left onto middle", 0, {50, 150, 250}, "Gauche", 150, {149, 150, 250}},
        {"mode 0, left clamp wins over order", 0, {50, 3, 250}, "Gauche", 2, {5, 3, 250}},
        // X = 5 lies below P / 2.0 = 5.5: the clamp, not the order test, places the left cursor.
        {"mode 0, left to 5 with the middle on 5", 0, {50, 5, 250}, "Gauche", 5, {5, 5, 250}},
        {"mode 0, left to 5 with the middle before it", 0, {50, 4, 250}, "Gauche", 5, {5, 4, 250}},
        {"mode 0, left inside", 0, {50, 150, 250}, "Gauche", 100, {100, 150, 250}},
        {"mode 0, middle after left", 0, {50, 150, 250}, "Milieu", 10, {50, 51, 250}},
        {"mode 0, middle before right", 0, {50, 150, 250}, "Milieu", 300, {50, 249, 250}},
        {"mode 0, squeezed middle to left + 1", 0, {100, 150, 101}, "Milieu", 50, {100, 101, 101}},
        {"mode 0, squeezed middle to right - 1", 0, {100, 150, 101}, "Milieu", 200, {100, 100, 101}},
        {"mode 0, right after middle", 0, {50, 150, 250}, "Droit", 100, {50, 150, 151}},
        {"mode 0, right clamp wins over order", 0, {50, 360, 250}, "Droit", 400, {50, 360, 353}},
        {"mode 0, right inside", 0, {50, 150, 250}, "Droit", 300, {50, 150, 300}},
        // Nothing moves outside the modes, or with no cursor picked.
        {"mode 7", 7, {50, 150, 250}, "Milieu", 10, {50, 150, 250}},
        {"mode 4, nothing picked yet", 4, {50, 150, 250}, "", 10, {50, 150, 250}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        Place(s, c.mode, c.from);
        s.CurseurActif = c.actif;
        const std::string actif = c.actif;
        // Takes the start position of the cursor named in actif, using the middle for any other
        // name including "". Storing it in both xClique and xAncienCurseur, as a press does, makes
        // the step carry the cursor straight to X before the clamp and the order test.
        const std::int32_t picked = actif == "Gauche" ? c.from.g : actif == "Droit" ? c.from.d : c.from.m;
        s.xClique = picked;
        s.xAncienCurseur = picked;
        // A single step with no press before it, so the cursor that moves comes only from
        // CurseurActif.
        s.Event_MouseDrag(c.X, 3);
        EXPECT_EQ(Where(s), c.to);
    }
}

TEST_F(SliderTest, DragFollowsThePointerFromWhereThePressPicked) {
    Slider& s = Open();
    Place(s, 4, {-100, 100, -100});
    // The press far from the cursor picks it; the first step brings it under the pointer.
    s.Event_MouseDown(300, 3);
    s.Event_MouseDrag(300, 3);
    EXPECT_EQ(s.xCurseurMilieu, 300);
    s.Event_MouseDrag(250, 3);
    EXPECT_EQ(s.xCurseurMilieu, 250);
    // A reference moved by the window shifts the cursor by the same amount.
    s.xClique = 200;
    // With xClique raised to 200 and xAncienCurseur still at 100, a step to 220 gives 100 + 220 -
    // 200 = 120.
    s.Event_MouseDrag(220, 3);
    EXPECT_EQ(s.xCurseurMilieu, 120);
}

TEST_F(SliderTest, EveryDragStepRedrawsRecomputesAllValuesThenRaisesTheEvent) {
    struct Step {
        std::int32_t x, value;
        bool drawnFirst;
    };
    std::vector<Step> steps;
    // The open hook sets a 1 to 30 range and places the middle at value 2: (2 - 1) x 348 / 29 + 5
    // = 17.
    Slider& s = Open({}, [](Slider& me) {
        me.CouleurCurseurMilieu = kMiddle;
        me.CouleurFond = 0x333333;
        me.Contrainte = 4;
        me.Minimum = 1;
        me.Maximum = 30;
        me.ValeurCurseurM = 2;
        me.xCurseurMilieu = fw::ToInt32(me.ConversionValuePosition(me.ValeurCurseurM));
    });
    EXPECT_EQ(s.xCurseurMilieu, 17);
    // The hook runs inside the slider's drag event, so a middle-coloured pixel at the cursor's x
    // in row 6 shows that the step painted before it raised. The mouse-up is not a drag step,
    // hence two entries.
    LastWindow().onDrag = [&](Slider& me) {
        steps.push_back({me.xCurseurMilieu, me.ValeurCurseurM, At(Grab(me), me.xCurseurMilieu, 6) == kMiddle});
    };
    s.Event_MouseDown(100, 7);
    s.Event_MouseDrag(120, 7);
    // 400 lies past the track's end, so the second step clamps the cursor to 353 and the value
    // reaches the maximum, 30.
    s.Event_MouseDrag(400, 7);
    s.Event_MouseUp(400, 7);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].x, 120);
    EXPECT_EQ(steps[0].value, 10);  // int(115 x 29 / 348 + 1) = int(10.58)
    EXPECT_TRUE(steps[0].drawnFirst);
    EXPECT_EQ(steps[1].x, 353);
    EXPECT_EQ(steps[1].value, 30);
    EXPECT_TRUE(steps[1].drawnFirst);
    EXPECT_EQ(LastWindow().events,
              (std::vector<std::string>{"Slider1.OpenIndividuel", "Slider1.MouseDragInduviduel",
                                        "Slider1.MouseDragInduviduel", "Slider1.MouseUpIndividuel"}));
    EXPECT_EQ(s.CurseurActif, "Milieu");  // kept after the mouse-up

    // All three values follow the positions, also those of cursors the mode neither shows nor
    // moves, and a value written without its position is replaced.
    s.Minimum = 0;
    s.Maximum = 200;
    s.xCurseurGauche = -100;
    s.xCurseurDroit = 353;
    s.ValeurCurseurD = 7;
    s.Event_MouseDrag(179, 7);
    EXPECT_EQ(s.ValeurCurseurG, -60);
    EXPECT_EQ(s.ValeurCurseurM, 100);
    EXPECT_EQ(s.ValeurCurseurD, 200);

    // Outside the modes nothing moves, but the step still recomputes and raises.
    s.Contrainte = 9;
    s.ValeurCurseurM = 999;
    const std::size_t before = LastWindow().events.size();
    s.Event_MouseDrag(300, 7);
    EXPECT_EQ(s.xCurseurMilieu, 179);
    EXPECT_EQ(s.ValeurCurseurM, 100);
    EXPECT_EQ(LastWindow().events.size(), before + 1);
}

TEST_F(SliderTest, APressWithoutDragMovesNothingAndRaisesOnlyTheMouseUp) {
    // Both cursors start at value 0, which is x 5. A real press and release at 200 with no move
    // between them must raise only the mouse-up after the open event.
    Slider& s = Open({}, [](Slider& me) {
        me.Contrainte = 2;
        me.Minimum = 0;
        me.Maximum = 200;
        me.xCurseurGauche = fw::ToInt32(me.ConversionValuePosition(0));
        me.xCurseurDroit = fw::ToInt32(me.ConversionValuePosition(0));
    });
    QWidget* w = s.Widget();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(200, 7));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(200, 7));
    EXPECT_EQ(LastWindow().events,
              (std::vector<std::string>{"Slider1.OpenIndividuel", "Slider1.MouseUpIndividuel"}));
    EXPECT_EQ(Where(s), (Positions{5, -100, 5}));
    EXPECT_EQ(s.CurseurActif, "Droit");  // both at x 5: the tie goes to the right cursor
}

// One real-mouse case: the mode, the starting positions, the press and move X, the cursor expected
// to be picked and the final positions.
struct QtDragCase {
    std::int32_t mode;
    Positions from;
    std::int32_t pressX, moveX;
    const char* picked;
    Positions to;
};

TEST_F(SliderTest, RealMouseOnTheWidgetDragsInEveryMode) {
    Slider& s = Open();
    // The picked cursor follows the pointer by the same xAncienCurseur + X - xClique rule, so it
    // lands on moveX unless the clamp stops it. In mode 3, 400 stops at 353, and in mode 5, 0
    // stops at 5.
    const QtDragCase cases[] = {
        {0, {50, 150, 250}, 245, 300, "Droit", {50, 150, 300}},
        {1, {50, 150, 250}, 155, 20, "Milieu", {50, 20, 250}},
        {2, {5, -100, 5}, 200, 250, "Droit", {5, -100, 250}},
        {3, {50, 150, 250}, 60, 400, "Gauche", {353, 150, 250}},
        {4, {-100, 17, -100}, 30, 100, "Milieu", {-100, 100, -100}},
        {5, {300, -100, -100}, 300, 0, "Gauche", {5, -100, -100}},
        // Outside the modes: nothing is picked (the last pick stays) and nothing moves, but the
        // drag step still reports.
        {6, {50, 150, 250}, 100, 200, "Gauche", {50, 150, 250}},
    };
    QWidget* w = s.Widget();
    for (const QtDragCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        Place(s, c.mode, c.from);
        // Cleared for each case, so the checks below see only this gesture. The press raises
        // nothing, so the first event is the drag, and exactly one mouse-up ends the gesture.
        LastWindow().events.clear();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(c.pressX, 7));
        QTest::mouseMove(w, QPoint(c.moveX, 7));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(c.moveX, 7));
        EXPECT_EQ(s.CurseurActif, c.picked);
        EXPECT_EQ(Where(s), c.to);
        ASSERT_FALSE(LastWindow().events.empty());
        EXPECT_EQ(LastWindow().events.front(), "Slider1.MouseDragInduviduel");
        EXPECT_EQ(LastWindow().events.back(), "Slider1.MouseUpIndividuel");
        EXPECT_EQ(std::count(LastWindow().events.begin(), LastWindow().events.end(), "Slider1.MouseUpIndividuel"), 1);
    }
}

}  // namespace
