/*
 * Renders the slider set-ups taken from the program's windows and checks a handful of pixels of
 * each grab against the expected colours and cursor positions. The grabs are left on disk through
 * Save. MainWindowLook and MiddleCursorLook build the open hooks passed to SliderWindow::Build, so
 * every setting is in place when a slider first opens. Each slider gets its own window through the
 * fixture, which closes them all at the end.
 */
#include "SliderFixture.h"

#include "framework/base/Numbers.h"

#include <QDir>
#include <QImage>

#include <functional>
#include <string>

// The program's four sliders, configured as its windows configure them, grabbed from the screen
// and saved as PNG files (each also four times larger) for a person to look at.

namespace {

using testwin::At;
using testwin::Grab;

// The frame and scale colour: the window's back colour 0x333333 has HSV value 0.2, and the looks
// add 0.3, giving 0.5.
const fw::Color kGrey = fw::HSV(0.0, 0.0, 0.5);
constexpr fw::Color kGreen = 0x00FF00, kYellow = 0xFFFF00, kRed = 0xFF0000;

// Writes name.png and name-x4.png into the STROBELLE_GRAB_DIR folder, creating the folder first.
// FastTransformation scales without smoothing, so each pixel becomes a 4 x 4 block. A failed save
// fails the test and returns from Save.
void Save(const QImage& image, const std::string& name) {
    const QString folder = QStringLiteral(STROBELLE_GRAB_DIR);
    QDir().mkpath(folder);
    ASSERT_TRUE(image.save(folder + "/" + QString::fromStdString(name) + ".png"));
    const QImage large = image.scaled(image.width() * 4, image.height() * 4, Qt::IgnoreAspectRatio,
                                      Qt::FastTransformation);
    ASSERT_TRUE(large.save(folder + "/" + QString::fromStdString(name) + "-x4.png"));
}

// The main window's set-up of a slider, in its order: colours, divisions, mode, range.
void MainWindowLook(Slider& me, std::int32_t mode, std::int32_t minimum, std::int32_t maximum) {
    me.CouleurCurseurGauche = fw::RGB(0, 255, 0);
    me.CouleurCurseurMilieu = fw::RGB(255, 255, 0);
    me.CouleurCurseurDroit = fw::RGB(255, 0, 0);
    me.CouleurFond = me.Window()->BackColor();
    // The frame takes the window's back colour brightened by 0.3 in HSV value, with hue and
    // saturation at 0.
    me.CouleurCadre = fw::HSV(0, 0, fw::ColorValue(me.Window()->BackColor()) + 0.3);
    me.CouleursGraduations = fw::HSV(0, 0, fw::ColorValue(me.Window()->BackColor()) + 0.3);
    me.NbDivisions = 10;
    me.NbSubDivisions = 10;
    me.Contrainte = mode;
    me.Minimum = minimum;
    me.Maximum = maximum;
}

// The main window's middle-cursor sliders: mode 4, one value and its position.
std::function<void(Slider&)> MiddleCursorLook(std::int32_t minimum, std::int32_t maximum, std::int32_t value) {
    return [=](Slider& me) {
        MainWindowLook(me, 4, minimum, maximum);
        me.ValeurCurseurM = value;
        // Setting the value alone does not place the cursor, so its x is derived from the value
        // with the slider's own conversion.
        me.xCurseurMilieu = fw::ToInt32(me.ConversionValuePosition(me.ValeurCurseurM));
    };
}

TEST_F(SliderTest, TheProgramsSlidersLookRight) {
    // The geometry is left, top, width and height.
    Slider& stretch = Open({41, 357, 358, 14}, [](Slider& me) {
        MainWindowLook(me, 2, 0, 200);
        me.ValeurCurseurG = 0;
        me.xCurseurGauche = fw::ToInt32(me.ConversionValuePosition(me.ValeurCurseurG));
        me.ValeurCurseurD = 0;
        me.xCurseurDroit = fw::ToInt32(me.ConversionValuePosition(me.ValeurCurseurD));
    });
    // Value 0, the start of the range, maps to the track's first pixel, 5.
    EXPECT_EQ(stretch.xCurseurGauche, 5);
    EXPECT_EQ(stretch.xCurseurDroit, 5);
    QImage shown = Grab(stretch);
    Save(shown, "start-end-slider");
    EXPECT_EQ(At(shown, 5, 2), kRed);  // the right cursor lies over the left one
    EXPECT_EQ(At(shown, 5, 8), kRed);
    // Both points expect kGrey, the colour given to the frame and the scale marks.
    EXPECT_EQ(At(shown, 30, 0), kGrey);
    EXPECT_EQ(At(shown, 39, 3), kGrey);
    EXPECT_EQ(At(shown, 30, 2), testwin::kWindowBack);

    // A drag of the right cursor to the middle of the scale.
    stretch.Event_MouseDown(200, 7);
    stretch.Event_MouseDrag(179, 7);
    EXPECT_EQ(stretch.ValeurCurseurD, 100);
    shown = Grab(stretch);
    Save(shown, "start-end-slider-dragged");
    EXPECT_EQ(At(shown, 5, 2), kGreen);
    EXPECT_EQ(At(shown, 179, 2), kRed);

    // Value 2 in the range 1 to 30 on the 348-pixel track gives (2 - 1) x 348 / 29 + 5 = 17.
    Slider& fps = Open({41, 452, 358, 14}, MiddleCursorLook(1, 30, 2));
    EXPECT_EQ(fps.xCurseurMilieu, 17);
    shown = Grab(fps);
    Save(shown, "frames-per-second-slider");
    EXPECT_EQ(At(shown, 17, 11), kYellow);
    EXPECT_EQ(At(shown, 17, 3), kYellow);

    Slider& perPage = Open({288, 479, 111, 14}, MiddleCursorLook(1, 50, 15));
    EXPECT_EQ(perPage.xCurseurMilieu, 33);  // int(14 x 101 / 49 + 5)
    shown = Grab(perPage);
    Save(shown, "images-per-page-slider");
    EXPECT_EQ(At(shown, 33, 11), kYellow);
}

TEST_F(SliderTest, TheProgressBarLooksRightAtStartMiddleAndEnd) {
    Slider& bar = Open({107, 26, 398, 14}, [](Slider& me) {
        me.CouleurCurseurGauche = fw::RGB(0, 0, 0);
        me.CouleurCurseurMilieu = fw::RGB(255, 255, 255);
        me.CouleurCurseurDroit = fw::RGB(255, 255, 255);
        me.CouleurFond = me.Window()->BackColor();
        me.CouleurCadre = fw::HSV(0.0, 0.0, fw::ColorValue(me.CouleurFond) + 0.3);
        me.CouleursGraduations = fw::HSV(0.0, 0.0, fw::ColorValue(me.CouleurFond) + 0.3);
        me.NbDivisions = 20;
        me.NbSubDivisions = 5;
        me.Contrainte = 4;
        me.Minimum = 0;
        me.Maximum = 100;
        me.ValeurCurseurM = 0;
        me.xCurseurMilieu = fw::ToInt32(me.ConversionValuePosition(me.ValeurCurseurM));
        me.BarreDeProgression = true;
    });
    // Value 0 in the range 0 to 100 sits at the track's start, 5.
    EXPECT_EQ(bar.xCurseurMilieu, 5);
    const fw::Color red = fw::HSV(0.0, 0.9, 0.8);
    // The colour expected left of the cursor; red is expected to the right of it.
    const fw::Color done = fw::HSV(2.0 / 9.0, 0.9, 0.8);
    struct Step {
        const char* name;
        std::int32_t frame;
        std::int32_t x;
    } const steps[] = {{"progress-bar-start", 0, 5}, {"progress-bar-middle", 20, 199}, {"progress-bar-end", 40, 393}};
    // Maximum changes after the open, so each step recomputes the position. On the 388-pixel track
    // of a 398-wide bar, 20 of 40 gives 194 + 5 = 199, and 40 of 40 gives 393.
    bar.Maximum = 40;
    for (const Step& step : steps) {
        bar.ValeurCurseurM = step.frame;
        bar.xCurseurMilieu = fw::ToInt32(bar.ConversionValuePosition(bar.ValeurCurseurM));
        // Drawn explicitly before the grab, since the loop changed only fields.
        bar.DrawSlider_g(bar.Graphics());
        EXPECT_EQ(bar.xCurseurMilieu, step.x) << step.name;
        const QImage shown = Grab(bar);
        Save(shown, step.name);
        EXPECT_EQ(At(shown, step.x - 1, 2), done) << step.name;
        // Column 397 is the bar's last one, so the check on the right is skipped only when x + 1
        // would reach it.
        if (step.x + 1 < 397) {
            EXPECT_EQ(At(shown, step.x + 1, 2), red) << step.name;
        }
        EXPECT_EQ(At(shown, step.x, 11), 0xFFFFFFu) << step.name;
        EXPECT_EQ(At(shown, 30, 0), kGrey) << step.name;
    }
}

}  // namespace
