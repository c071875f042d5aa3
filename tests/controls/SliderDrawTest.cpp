#include "SliderFixture.h"

#include "framework/base/NilObjectException.h"

#include <set>

namespace {

using testwin::At;
using testwin::Grab;

constexpr fw::Color kLeft = 0x00FF00, kMiddle = 0xFFFF00, kRight = 0xFF0000;
constexpr fw::Color kBack = 0x333333, kFrame = 0xFFFFFF, kGrad = 0x808080;
constexpr fw::Color kUnder = 0xFF00FF;  // what a surface held before the slider was drawn on it

// The main window's look with colours that tell every mark apart.
void Configure(Slider& me, std::int32_t mode) {
    me.CouleurCurseurGauche = kLeft;
    me.CouleurCurseurMilieu = kMiddle;
    me.CouleurCurseurDroit = kRight;
    me.CouleurFond = kBack;
    me.CouleurCadre = kFrame;
    me.CouleursGraduations = kGrad;
    me.NbDivisions = 10;
    me.NbSubDivisions = 10;
    me.Contrainte = mode;
}

// The slider drawn by DrawSlider_g onto a surface that already held kUnder everywhere.
fw::Ref<fw::Picture> DrawnOnto(Slider& s) {
    fw::Ref<fw::Picture> target = fw::NewPicture(s.Width(), s.Height(), 32);
    target->Fill(kUnder);
    s.DrawSlider_g(target->Graphics());
    return target;
}

std::set<std::int32_t> ColumnsOf(const fw::Picture& p, std::int32_t y, fw::Color c) {
    std::set<std::int32_t> columns;
    for (std::int32_t x = 0; x < p.Width(); ++x) {
        if (p.Pixel(x, y) == c) columns.insert(x);
    }
    return columns;
}

// n + 1 graduation columns over a track of length t from x = 5, in exact integer arithmetic.
std::set<std::int32_t> Graduations(std::int32_t n, std::int32_t t) {
    std::set<std::int32_t> columns;
    for (std::int32_t i = 0; i <= n; ++i) columns.insert(5 + (i * t) / n);
    return columns;
}

struct GraduationCase {
    const char* what;
    std::int32_t width, divisions, subdivisions;
    std::set<std::int32_t> someMajors;  // spot checks from the worked values
    std::set<std::int32_t> someMinors;
};

TEST_F(SliderTest, GraduationsFallOnTheWorkedColumnsAndRows) {
    const GraduationCase cases[] = {
        {"main window slider", 358, 10, 10,
         {5, 39, 74, 109, 144, 179, 213, 248, 283, 318, 353},
         {8, 11, 15, 92, 179, 349}},
        {"progress bar", 398, 20, 5, {5, 24, 43, 199, 393}, {8, 12, 16, 199, 389}},
    };
    for (const GraduationCase& c : cases) {
        SCOPED_TRACE(c.what);
        Slider& s = Open({20, 30, c.width, 14}, [&](Slider& me) {
            Configure(me, 5);  // no cursor drawn
            me.NbDivisions = c.divisions;
            me.NbSubDivisions = c.subdivisions;
        });
        const fw::Ref<fw::Picture> p = DrawnOnto(s);
        const std::int32_t t = c.width - 10;
        const std::set<std::int32_t> majors = Graduations(c.divisions, t);
        const std::set<std::int32_t> minors = Graduations(c.divisions * c.subdivisions, t);
        EXPECT_EQ(majors.size(), static_cast<std::size_t>(c.divisions + 1));
        EXPECT_EQ(minors.size(), static_cast<std::size_t>(c.divisions * c.subdivisions + 1));
        for (std::int32_t x : c.someMajors) EXPECT_TRUE(majors.count(x)) << x;
        // Majors run from row int(3.5) to int(10.5), minors from int(5.25) to int(8.75).
        for (std::int32_t y : {3, 4, 9, 10}) EXPECT_EQ(ColumnsOf(*p, y, kGrad), majors) << "row " << y;
        for (std::int32_t y : {5, 6, 7, 8}) EXPECT_EQ(ColumnsOf(*p, y, kGrad), minors) << "row " << y;
        for (std::int32_t y : {1, 2, 11, 12}) EXPECT_TRUE(ColumnsOf(*p, y, kGrad).empty()) << "row " << y;
        for (std::int32_t x : c.someMinors) EXPECT_TRUE(minors.count(x)) << x;
        EXPECT_EQ(*minors.begin(), 5);
        EXPECT_EQ(*minors.rbegin(), c.width - 5);
    }
}

struct DivisionCase {
    std::int32_t divisions, subdivisions;
    std::size_t majors, minors;
};

TEST_F(SliderTest, GraduationRunsWithNoDivisionDrawNothingAndDoNotFail) {
    Slider& s = Open({}, [](Slider& me) {
        Configure(me, 4);
        me.DessinerCadre = false;
    });
    const DivisionCase cases[] = {
        {0, 10, 0, 0}, {10, 0, 11, 11}, {-3, 10, 0, 0}, {10, -1, 11, 11}, {1, 1, 2, 2},
    };
    for (const DivisionCase& c : cases) {
        s.NbDivisions = c.divisions;
        s.NbSubDivisions = c.subdivisions;
        fw::Ref<fw::Picture> p;
        ASSERT_NO_THROW(p = DrawnOnto(s));
        // Row 3 holds majors only; row 5 majors and minors (which then coincide with the majors).
        EXPECT_EQ(ColumnsOf(*p, 3, kGrad).size(), c.majors) << c.divisions << " x " << c.subdivisions;
        EXPECT_EQ(ColumnsOf(*p, 5, kGrad).size(), std::max(c.majors, c.minors))
            << c.divisions << " x " << c.subdivisions;
        // A division by zero must leave no stray line at column 0.
        EXPECT_EQ(p->Pixel(0, 5), kBack);
        EXPECT_EQ(p->Pixel(0, 3), kBack);
    }
}

struct ModeCase {
    std::int32_t mode;
    bool left, middle, right;
};

TEST_F(SliderTest, EachModeDrawsItsCursorsTrianglesAndLines) {
    Slider& s = Open({}, [](Slider& me) {
        Configure(me, 0);
        me.xCurseurGauche = 52;
        me.xCurseurMilieu = 152;
        me.xCurseurDroit = 252;
    });
    const ModeCase cases[] = {
        {0, true, true, true}, {1, true, true, true}, {2, true, false, true}, {3, true, true, false},
        {4, false, true, false}, {5, false, false, false}, {6, false, false, false}, {-1, false, false, false},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        s.Contrainte = c.mode;
        const fw::Ref<fw::Picture> p = DrawnOnto(s);
        // Lines at rows 6 and 7, where no triangle lies; triangles one row inside the frame.
        EXPECT_EQ(p->Pixel(52, 6) == kLeft, c.left);
        EXPECT_EQ(p->Pixel(48, 1) == kLeft, c.left);
        EXPECT_EQ(p->Pixel(152, 7) == kMiddle, c.middle);
        EXPECT_EQ(p->Pixel(148, 12) == kMiddle, c.middle);
        EXPECT_EQ(p->Pixel(252, 6) == kRight, c.right);
        EXPECT_EQ(p->Pixel(256, 1) == kRight, c.right);
        // Background, graduations and frame whatever the mode.
        EXPECT_EQ(p->Pixel(30, 1), kBack);
        EXPECT_EQ(p->Pixel(39, 3), kGrad);
        EXPECT_EQ(p->Pixel(30, 0), kFrame);
    }
}

TEST_F(SliderTest, ACursorAt100CoversColumns95To105AndItsLineStopsShortOfTheFrame) {
    Slider& s = Open({}, [](Slider& me) {
        Configure(me, 4);
        me.xCurseurMilieu = 100;
    });
    const fw::Ref<fw::Picture> p = DrawnOnto(s);
    EXPECT_EQ(ColumnsOf(*p, 12, kMiddle), (std::set<std::int32_t>{96, 97, 98, 99, 100, 101, 102, 103, 104}));
    EXPECT_EQ(p->Pixel(100, 0), kFrame);
    for (std::int32_t y = 1; y <= 12; ++y) EXPECT_EQ(p->Pixel(100, y), kMiddle) << y;
    EXPECT_EQ(p->Pixel(100, 13), kFrame);
    EXPECT_EQ(p->Pixel(99, 2), kBack);
    // The frame outlines the whole picture.
    for (std::int32_t x = 0; x < 358; ++x) {
        ASSERT_EQ(p->Pixel(x, 0), kFrame) << x;
        ASSERT_EQ(p->Pixel(x, 13), kFrame) << x;
    }
    for (std::int32_t y = 0; y < 14; ++y) {
        ASSERT_EQ(p->Pixel(0, y), kFrame) << y;
        ASSERT_EQ(p->Pixel(357, y), kFrame) << y;
    }
}

TEST_F(SliderTest, WithoutFrameTheOuterRowsKeepWhatEarlierStepsDrew) {
    Slider& s = Open({}, [](Slider& me) {
        Configure(me, 4);
        me.DessinerCadre = false;
        me.xCurseurMilieu = 100;
    });
    const fw::Ref<fw::Picture> p = DrawnOnto(s);
    EXPECT_EQ(p->Pixel(30, 0), kBack);
    EXPECT_EQ(p->Pixel(30, 13), kBack);
    EXPECT_EQ(p->Pixel(0, 7), kBack);
    EXPECT_EQ(p->Pixel(357, 7), kBack);
    EXPECT_EQ(p->Pixel(100, 13), kMiddle);  // the cursor's base row, no longer under the frame
    EXPECT_EQ(p->Pixel(100, 0), kBack);     // the line never reaches row 0
    EXPECT_TRUE(ColumnsOf(*p, 0, kFrame).empty());
}

TEST_F(SliderTest, UnplacedCursorsLeaveNoTrace) {
    Slider& s = Open({}, [](Slider& me) { Configure(me, 0); });  // all three at -100
    const fw::Ref<fw::Picture> p = DrawnOnto(s);
    for (std::int32_t y = 0; y < 14; ++y) {
        for (std::int32_t x = 0; x < 358; ++x) {
            const fw::Color c = p->Pixel(x, y);
            ASSERT_TRUE(c == kBack || c == kGrad || c == kFrame) << x << "," << y;
        }
    }
}

TEST_F(SliderTest, ProgressBackgroundFillsUpToTheMiddleCursor) {
    const fw::Color red = fw::HSV(0.0, 0.9, 0.8);
    const fw::Color done = fw::HSV(2.0 / 9.0, 0.9, 0.8);
    Slider& s = Open({107, 26, 398, 14}, [](Slider& me) {
        Configure(me, 4);
        me.NbDivisions = 20;
        me.NbSubDivisions = 5;
        me.BarreDeProgression = true;
    });
    // The backdrop made when the bar opened ignores the progress look.
    EXPECT_EQ(s.Backdrop()->Pixel(30, 2), kBack);
    for (std::int32_t xm : {0, 199, 398}) {
        s.xCurseurMilieu = xm;
        const fw::Ref<fw::Picture> p = DrawnOnto(s);
        for (std::int32_t x = 1; x < 397; ++x) {
            if (x == xm) continue;  // the cursor line
            ASSERT_EQ(p->Pixel(x, 2), x < xm ? done : red) << "cursor " << xm << ", column " << x;
        }
    }
    // Without a cursor line (mode 5) the fill is seen to end exactly at xCurseurMilieu.
    s.Contrainte = 5;
    for (std::int32_t xm : {1, 199, 397}) {
        s.xCurseurMilieu = xm;
        const fw::Ref<fw::Picture> p = DrawnOnto(s);
        for (std::int32_t x = 1; x < 397; ++x) {
            ASSERT_EQ(p->Pixel(x, 2), x < xm ? done : red) << "mode 5, fill to " << xm << ", column " << x;
        }
    }
    s.Contrainte = 4;
    // Both backgrounds asked for: the progress bar wins.
    s.CanvasDegrade = true;
    s.xCurseurMilieu = 199;
    EXPECT_EQ(DrawnOnto(s)->Pixel(30, 2), done);
    EXPECT_EQ(DrawnOnto(s)->Pixel(300, 2), red);
}

struct GradientCase {
    std::int32_t width;
    std::int32_t column;
    fw::Color colour;
};

TEST_F(SliderTest, GradientStartsAtTheEndColourAndNeverReachesTheStartColour) {
    Slider& s = Open({}, [](Slider& me) {
        Configure(me, 5);
        me.DessinerCadre = false;
        me.CanvasDegrade = true;
        me.CouleurDebutDegrade = 0x0000FF;
        me.CouleurFinDegrade = 0xFFFF00;
    });
    const GradientCase cases[] = {
        {358, 0, 0xFFFF00}, {358, 357, 0x0000FE}, {358, 179, 0x7F7F7F}, {2, 0, 0xFFFF00}, {2, 1, 0x7F7F7F},
        {1, 0, 0xFFFF00},
    };
    for (const GradientCase& c : cases) {
        s.SetWidth(c.width);
        EXPECT_EQ(DrawnOnto(s)->Pixel(c.column, 1), c.colour) << c.width << " wide, column " << c.column;
    }
    // The plain operations ignore the gradient.
    s.SetWidth(358);
    s.DrawSliderBackDrop();
    EXPECT_EQ(s.Backdrop()->Pixel(0, 1), kBack);
}

TEST_F(SliderTest, ASliderOfNoSizeDrawsNothingAndDoesNotFail) {
    Slider& s = Open({}, [](Slider& me) {
        Configure(me, 4);
        me.CanvasDegrade = true;
    });
    for (std::int32_t width : {0, -5}) {
        s.SetWidth(width);
        for (bool progress : {false, true}) {
            s.BarreDeProgression = progress;
            fw::Ref<fw::Picture> target = fw::NewPicture(20, 14, 32);
            target->Fill(kUnder);
            EXPECT_NO_THROW(s.DrawSlider_g(target->Graphics())) << width;
            EXPECT_EQ(ColumnsOf(*target, 5, kUnder).size(), 20u) << width;
        }
    }
    // A slider 1 pixel high has triangle pictures of no height; it still opens and draws.
    Slider& flat = Open({20, 30, 100, 1}, [](Slider& me) { Configure(me, 0); });
    EXPECT_EQ(flat.TriangleNoirSup->Height(), 0);
    EXPECT_NO_THROW(flat.DrawSlider_g(flat.Graphics()));
}

TEST_F(SliderTest, TransparentBackgroundMasksOnlyTheMarks) {
    Slider& s = Open({}, [](Slider& me) {
        Configure(me, 2);
        me.DessinerFond = false;
        me.xCurseurGauche = 52;
        me.xCurseurDroit = 252;
    });
    s.DrawSliderBackDrop();
    const fw::Ref<fw::Picture> mask = s.Backdrop()->Mask(false);
    ASSERT_FALSE(mask.IsNil());
    struct {
        std::int32_t x, y;
        fw::Color expected;
        const char* what;
    } const points[] = {
        {48, 1, 0x000000, "left triangle"},
        {256, 1, 0x000000, "right triangle"},
        {52, 8, 0x000000, "cursor line"},
        {39, 3, 0x000000, "major graduation"},
        {8, 6, 0x000000, "minor graduation"},
        {30, 0, 0x000000, "frame"},
        {30, 1, 0xFFFFFF, "background"},
        {30, 12, 0xFFFFFF, "background"},
        {47, 5, 0xFFFFFF, "beside a triangle"},
        {152, 12, 0xFFFFFF, "middle cursor, not drawn in mode 2"},
    };
    for (const auto& pt : points) EXPECT_EQ(mask->Pixel(pt.x, pt.y), pt.expected) << pt.what;

    // Drawn on a surface, the background leaves the surface's earlier pixels.
    fw::Ref<fw::Picture> p = DrawnOnto(s);
    EXPECT_EQ(p->Pixel(30, 1), kUnder);
    EXPECT_EQ(p->Pixel(48, 1), kLeft);
    EXPECT_EQ(p->Pixel(52, 8), kLeft);
    EXPECT_EQ(p->Pixel(39, 3), kGrad);

    // The middle cursor's mask triangle lies in the lower half: at 100 its row 12 runs from 96 to
    // 104 and shows the cursor's colour, not the surface below.
    s.Contrainte = 4;
    s.xCurseurMilieu = 100;
    p = DrawnOnto(s);
    EXPECT_EQ(p->Pixel(96, 12), kMiddle);
    EXPECT_EQ(p->Pixel(104, 12), kMiddle);
    EXPECT_EQ(p->Pixel(95, 12), kUnder);
    EXPECT_EQ(p->Pixel(96, 11), kUnder);

    // An opaque background masks everything.
    s.DessinerFond = true;
    s.DrawSliderBackDrop();
    EXPECT_EQ(ColumnsOf(*s.Backdrop()->Mask(false), 1, 0x000000).size(), 358u);
}

TEST_F(SliderTest, TransparentBackgroundOnTheControlKeepsEarlierCursorPositions) {
    Slider& s = Open({}, [](Slider& me) {
        Configure(me, 4);
        me.DessinerFond = false;
        me.xCurseurMilieu = 100;
    });
    s.DrawSlider_g(s.Graphics());
    s.xCurseurMilieu = 200;
    s.DrawSlider_g(s.Graphics());
    const QImage shown = Grab(s);
    EXPECT_EQ(At(shown, 100, 6), kMiddle);
    EXPECT_EQ(At(shown, 200, 6), kMiddle);
    // With an opaque background the next drawing covers the old position.
    s.DessinerFond = true;
    s.DrawSlider_g(s.Graphics());
    EXPECT_EQ(At(Grab(s), 100, 6), kBack);
}

TEST_F(SliderTest, DrawingBeforeTheSliderOpensRaisesNilObjectException) {
    const fw::Ref<Slider> s = fw::New<Slider>();
    fw::Ref<fw::Picture> target = fw::NewPicture(10, 10, 32);
    target->Fill(kUnder);
    EXPECT_THROW(s->DrawSlider_g(target->Graphics()), fw::NilObjectException);
    EXPECT_EQ(target->Pixel(5, 5), kUnder);
}

}  // namespace
