// The main window as it stands once built and opened, before the user does anything.
#include "app/MenuBar1.h"
#include "app/NamedPictures.h"
#include "app/ProductInfo.h"

#include "Window1TestSupport.h"

#include "framework/base/Color.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using strobelle::test::MainWindowTest;
using Slider = ClassCanvasSliderTroisCurseursH;

// One kind per control class used in the window, for checking each control's class.
enum class Kind { MoviePlayer, Label, Box, Slider, CheckBox, Button };

// A control is of a kind when casting its reference to that class gives a non-nil reference.
bool IsKind(const fw::Ref<fw::Control>& c, Kind kind) {
    switch (kind) {
        case Kind::MoviePlayer: return !fw::RefCast<fw::MoviePlayer>(c).IsNil();
        case Kind::Label: return !fw::RefCast<fw::StaticText>(c).IsNil();
        case Kind::Box: return !fw::RefCast<fw::Rectangle>(c).IsNil();
        case Kind::Slider: return !fw::RefCast<Slider>(c).IsNil();
        case Kind::CheckBox: return !fw::RefCast<fw::CheckBox>(c).IsNil();
        case Kind::Button: return !fw::RefCast<ClassBouton>(c).IsNil();
    }
    // Reached only for a value outside the enum.
    return false;
}

// One expected control: its name, class, place and size, the name of the control it starts inside
// (empty for the window itself), whether it is visible, and the event names bound to the window's
// handlers.
struct Placed {
    std::string name;
    Kind kind;
    int left, top, width, height;
    std::string parent;
    bool visible;
    std::set<std::string> events;  // the events bound to the window's handlers
};

// In creation order. The buttons have opened by now and taken the size of their off look, their
// 32-pixel faces less the outer ring.
const std::vector<Placed>& Expected() {
    // Built once on first call and kept. The two labels with width -43 keep that width, as the
    // layout test checks.
    static const std::vector<Placed> expected = {
        {"MoviePlayer1", Kind::MoviePlayer, 20, 9, 400, 300, "", true, {"Play"}},
        {"StaticTextNbImagesParPages", Kind::Label, 743, 606, -43, 20, "", false, {}},
        {"StaticTextNbPages", Kind::Label, 843, 600, -43, 20, "", true, {}},
        {"Rectangle1", Kind::Box, 20, 412, 400, 163, "", true, {}},
        {"CanvasSliderNombreImagesParSeconde", Kind::Slider, 41, 452, 358, 14, "Rectangle1", true,
         {"OpenIndividuel", "MouseDragInduviduel"}},
        {"CheckBoxAfficherTemps", Kind::CheckBox, 36, 513, 20, 20, "Rectangle1", true, {}},
        {"StaticTextNbImages", Kind::Label, 301, 473, 80, 20, "Rectangle1", true, {}},
        {"StaticTextNbPages1", Kind::Label, 75, 514, 299, 20, "Rectangle1", true, {}},
        {"StaticTextNbPages11", Kind::Label, 75, 535, 299, 20, "Rectangle1", true, {}},
        {"CheckBoxAfficherMargeDroite", Kind::CheckBox, 36, 534, 20, 20, "Rectangle1", true, {}},
        {"CanvasSliderNbImagesParPage", Kind::Slider, 288, 479, 111, 14, "Rectangle1", false,
         {"OpenIndividuel", "MouseDragInduviduel"}},
        {"StaticTextNbImagesParSeconde", Kind::Label, 36, 473, 80, 20, "Rectangle1", true, {}},
        {"CanvasCadreSelectionOK1", Kind::Button, 311, 524, 30, 30, "Rectangle1", true,
         {"MouseDown_Individuel", "Open_Individuel"}},
        {"CanvasCadreSelectionOK", Kind::Button, 369, 524, 30, 30, "Rectangle1", true,
         {"MouseDown_Individuel", "Open_Individuel"}},
        {"CanvasCadreSelectionOK11", Kind::Button, 340, 524, 30, 30, "Rectangle1", true,
         {"MouseDown_Individuel", "Open_Individuel"}},
        {"Rectangle2", Kind::Box, 20, 326, 400, 74, "", true, {}},
        {"StaticTextStart", Kind::Label, 41, 372, 100, 20, "Rectangle2", true, {}},
        {"CanvasSliderStart", Kind::Slider, 41, 357, 358, 14, "Rectangle2", true,
         {"OpenIndividuel", "MouseDragInduviduel", "MouseUpIndividuel"}},
        {"StaticTextEnd", Kind::Label, 319, 332, 100, 20, "Rectangle2", true, {}},
        {"StaticText1", Kind::Label, 20, 587, 400, 20, "", true, {}},
    };
    // The controls are compared index by index, so this order is the window's creation order.
    return expected;
}

// Every event a control of these kinds can raise to its window.
const std::vector<std::string> kAllEvents = {
    "Open", "Paint", "MouseDown", "MouseDrag", "MouseUp", "MouseEnter", "MouseExit", "Action", "Play",
    "OpenIndividuel", "MouseDragInduviduel", "MouseUpIndividuel", "Open_Individuel", "MouseDown_Individuel",
};

// The window's title, width, height and background colour as built and shown.
TEST_F(MainWindowTest, appliesItsOwnListWithTheProgramsMenuBar) {
    strobelle::test::ExpectBuiltAndShown(*window, "Strobelle 1.0", 440, 615, 0x333333u);
    EXPECT_TRUE(window->MenuBar() == strobelle::MenuBar1()) << "the application's one menu bar";
    for (const char* menu : {"FileMenu", "EditMenu", "HelpMenu"}) {
        // Each menu is looked up by name as a child of the menu bar.
        EXPECT_FALSE(window->MenuBar()->Child(menu).IsNil()) << menu;
    }
    // The window's accessor gives back this same window, not a new one.
    EXPECT_TRUE(strobelle::Window1() == window) << "no second main window";
}

TEST_F(MainWindowTest, createsItsTwentyControlsInOrderWithTheirPlacesParentsAndHandlers) {
    // The window's own list, in creation order; its size must match the expected list before
    // indexing.
    const std::vector<fw::Ref<fw::Control>>& controls = window->Controls();
    ASSERT_EQ(controls.size(), Expected().size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Placed& want = Expected()[i];
        const fw::Ref<fw::Control>& c = controls[i];
        EXPECT_EQ(c->Name(), want.name) << "control " << i + 1;
        // Looking a control up by name must give the very control at this index.
        EXPECT_TRUE(c == window->ControlByName(want.name)) << want.name;
        EXPECT_TRUE(IsKind(c, want.kind)) << want.name;
        EXPECT_EQ(c->Left(), want.left) << want.name;
        EXPECT_EQ(c->Top(), want.top) << want.name;
        EXPECT_EQ(c->Width(), want.width) << want.name << ": a negative width is kept as given";
        EXPECT_EQ(c->Height(), want.height) << want.name;
        EXPECT_EQ(c->InitialParent(), want.parent) << want.name;
        EXPECT_EQ(c->Visible(), want.visible) << want.name;
        EXPECT_TRUE(c->Enabled()) << want.name;
        // Only positive widths are compared with the widget's geometry; the two labels at -43 are
        // checked through Width alone.
        if (want.width > 0) {
            EXPECT_EQ(c->Widget()->geometry(), QRect(want.left, want.top, want.width, want.height)) << want.name;
        }
        // Every event name is checked both ways: a bound event must be in the control's set, and
        // an unbound one must not be.
        for (const std::string& event : kAllEvents) {
            EXPECT_EQ(c->IsBound(event), want.events.count(event) == 1) << want.name << " " << event;
        }
    }
}

// Alignment is 0, 1 or 2 as given here; all labels share size 10 in unit 0 with the System font.
TEST_F(MainWindowTest, labelsHaveTheirTextsAtSizeTen) {
    struct Label {
        fw::Ref<fw::StaticText> label;
        std::string text;
        int align;
        fw::Color color;
        bool bold;
    };
    const std::vector<Label> labels = {
        {window->StaticTextNbImagesParPages(), "Pouet", 2, 0xFFFFFF, false},
        {window->StaticTextNbPages(), "Pouet", 2, 0xFFFFFF, false},
        {window->StaticTextNbImages(), "15 frames", 2, 0xFFFF00, true},
        {window->StaticTextNbPages1(), "Show time line on the FlipBook", 0, 0xFFFFFF, false},
        {window->StaticTextNbPages11(), "Print a thin red line on right ", 0, 0xFFFFFF, false},
        {window->StaticTextNbImagesParSeconde(), "2 frame(s)/sec", 2, 0xFFFFFF, false},
        {window->StaticTextStart(), "", 0, 0xFFFFFF, false},
        {window->StaticTextEnd(), "", 2, 0xFFFFFF, false},
        {window->StaticText1(), strobelle::CreditLine(), 1, 0xFFFFFF, false},
    };
    // Each label is checked for all of its text settings, and the failure message names the label.
    for (const Label& l : labels) {
        const std::string name = l.label->Name();
        EXPECT_EQ(l.label->Text(), l.text) << name;
        EXPECT_EQ(l.label->TextAlign(), l.align) << name;
        EXPECT_EQ(l.label->TextColor(), l.color) << name;
        EXPECT_EQ(l.label->Bold(), l.bold) << name;
        EXPECT_FALSE(l.label->Italic()) << name;
        EXPECT_FALSE(l.label->Underline()) << name;
        EXPECT_FALSE(l.label->Multiline()) << name;
        EXPECT_EQ(l.label->TextSize(), 10.0) << name;
        EXPECT_EQ(l.label->TextUnit(), 0) << name;
        EXPECT_EQ(l.label->TextFont(), "System") << name;
        // No label has a help tag.
        EXPECT_EQ(l.label->HelpTag(), "") << name;
    }
}

TEST_F(MainWindowTest, boxesPlayerAndPageOptionsStartAsDesigned) {
    // Both boxes share one fill, a one-pixel border and the same grey on both edges.
    for (const fw::Ref<fw::Rectangle>& box : {window->Rectangle1(), window->Rectangle2()}) {
        EXPECT_EQ(box->FillColor(), 0x333333u) << box->Name();
        EXPECT_EQ(box->BorderWidth(), 1) << box->Name();
        EXPECT_EQ(box->TopLeftColor(), 0x666666u) << box->Name();
        EXPECT_EQ(box->BottomRightColor(), 0x666666u) << box->Name();
    }

    const fw::Ref<fw::MoviePlayer> player = window->MoviePlayer1();
    // The player starts with no movie loaded.
    EXPECT_TRUE(player->Movie().IsNil());
    EXPECT_EQ(player->Controller(), 2);
    EXPECT_TRUE(player->HasStep());
    EXPECT_TRUE(player->Border());
    EXPECT_FALSE(player->AutoPlay());
    EXPECT_FALSE(player->Looping());
    EXPECT_FALSE(player->AutoResize());
    EXPECT_FALSE(player->PlaySelection());

    // Both check boxes start off with an empty caption; value and state must agree.
    for (const fw::Ref<fw::CheckBox>& box : {window->CheckBoxAfficherTemps(), window->CheckBoxAfficherMargeDroite()}) {
        EXPECT_FALSE(box->Value()) << box->Name();
        EXPECT_EQ(box->State(), 0) << box->Name();
        EXPECT_EQ(box->Caption(), "") << box->Name();
        EXPECT_EQ(box->TextUnit(), 0) << box->Name();
    }

    // The window's movie fields start empty and its counts at zero, before any movie is opened.
    EXPECT_TRUE(window->FilmImporte.IsNil());
    EXPECT_TRUE(window->FilmOriginal.IsNil());
    EXPECT_EQ(window->StartMovie, 0);
    EXPECT_EQ(window->EndMovie, 0);
    EXPECT_EQ(window->DureeFilmEnSecondes, 0.0);
    EXPECT_EQ(window->NbPages, 0);
    EXPECT_EQ(window->NbImages, 0);
}

TEST_F(MainWindowTest, slidersAreSetUpForTheirRolesWhenTheyOpen) {
    // Each slider's constraint, range, the values of its left, middle and right cursors, and their
    // positions.
    struct Role {
        fw::Ref<Slider> slider;
        int contrainte, minimum, maximum;
        int g, m, d;     // cursor values
        int xg, xm, xd;  // cursor positions; -100 where the slider's set-up places none
    };
    // The frame-rate slider uses only its middle cursor, at 2; the frames-per-page slider holds 15
    // and places no cursor; the start slider uses its left and right cursors, both at position 5.
    const std::vector<Role> roles = {
        {window->CanvasSliderNombreImagesParSeconde(), 4, 1, 30, 0, 2, 0, -100, 17, -100},
        {window->CanvasSliderNbImagesParPage(), 4, 1, 50, 0, 15, 0, -100, -100, -100},
        {window->CanvasSliderStart(), 2, 0, 200, 0, 0, 0, 5, -100, 5},
    };
    // The window's #333333 has the HSV value 0.2: frame and graduations are the grey of value 0.5.
    const fw::Color grey = fw::HSV(0, 0, 0.5);
    for (const Role& r : roles) {
        // All three sliders share the same colours, divisions and cursor width; only their roles
        // differ.
        const Slider& s = *r.slider;
        const std::string name = s.Name();
        EXPECT_EQ(s.Contrainte, r.contrainte) << name;
        EXPECT_EQ(s.Minimum, r.minimum) << name;
        EXPECT_EQ(s.Maximum, r.maximum) << name;
        EXPECT_EQ(s.ValeurCurseurG, r.g) << name;
        EXPECT_EQ(s.ValeurCurseurM, r.m) << name;
        EXPECT_EQ(s.ValeurCurseurD, r.d) << name;
        EXPECT_EQ(s.xCurseurGauche, r.xg) << name;
        EXPECT_EQ(s.xCurseurMilieu, r.xm) << name;
        EXPECT_EQ(s.xCurseurDroit, r.xd) << name;
        EXPECT_EQ(s.CouleurCurseurGauche, 0x00FF00u) << name;
        EXPECT_EQ(s.CouleurCurseurMilieu, 0xFFFF00u) << name;
        EXPECT_EQ(s.CouleurCurseurDroit, 0xFF0000u) << name;
        EXPECT_EQ(s.CouleurFond, 0x333333u) << name;
        EXPECT_EQ(s.CouleurCadre, grey) << name;
        EXPECT_EQ(s.CouleursGraduations, grey) << name;
        EXPECT_EQ(s.NbDivisions, 10) << name;
        EXPECT_EQ(s.NbSubDivisions, 10) << name;
        EXPECT_EQ(s.LargeurCurseur, 11) << name;
        EXPECT_TRUE(s.DessinerCadre) << name;
        EXPECT_TRUE(s.DessinerFond) << name;
        EXPECT_FALSE(s.BarreDeProgression) << name;
        EXPECT_EQ(s.CouleurDebutDegrade, 0x0000FFu) << name;
        EXPECT_EQ(s.CouleurFinDegrade, 0xFFFF00u) << name;
        // The middle cursor's picture exists only once the slider has opened.
        EXPECT_FALSE(s.CurseurMilieu.IsNil()) << name << ": opened, its cursor pictures made";
        // No cursor is being dragged yet.
        EXPECT_EQ(s.CurseurActif, "") << name;
    }
}

TEST_F(MainWindowTest, buttonsShowTheirFacesThroughTheMaskPicturesInTheOffLook) {
    struct Face {
        fw::Ref<ClassBouton> button;
        fw::Ref<fw::Picture> face;
        std::string helpTag;
    };
    // The three buttons with the face picture each should show and the help tag each carries.
    const std::vector<Face> faces = {
        {window->CanvasCadreSelectionOK1(), strobelle::BoutonWeb(), "Web site"},
        {window->CanvasCadreSelectionOK11(), strobelle::Bouton_Film(), "Open a movie"},
        {window->CanvasCadreSelectionOK(), strobelle::BoutonOK(), "Make FlipBook"},
    };
    for (const Face& f : faces) {
        const std::string name = f.button->Name();
        ASSERT_FALSE(f.face.IsNil()) << name;
        // Every button shares the same off and on mask pictures; only the face differs.
        EXPECT_TRUE(f.button->ImageFond == f.face) << name;
        EXPECT_TRUE(f.button->ImageFondMasqueOff == strobelle::Fond_ClassBouton_MasqueOff_30px()) << name;
        EXPECT_TRUE(f.button->ImageFondMasqueOn == strobelle::Fond_ClassBouton_MasqueOn_30px()) << name;
        // Every button starts in its off look.
        EXPECT_FALSE(f.button->EtatBouton) << name;
        EXPECT_EQ(f.button->HelpTag(), f.helpTag) << name;
        ASSERT_FALSE(f.button->Backdrop().IsNil()) << name;
        // The off look: face pixel (i, j) at (i - 1, j - 1), its mask from the off mask picture.
        const fw::Ref<fw::Picture> look = f.button->Backdrop();
        // The off look's mask; its pixels come from the off mask picture.
        const fw::Ref<fw::Picture> mask = look->Mask(false);
        ASSERT_FALSE(mask.IsNil()) << name;
        // Every fifth pixel across the 30 x 30 look: 6 x 6, 36 points per button.
        for (int y = 0; y < 30; y += 5) {
            for (int x = 0; x < 30; x += 5) {
                EXPECT_EQ(look->Pixel(x, y), f.face->Pixel(x + 1, y + 1)) << name << " at " << x << "," << y;
                EXPECT_EQ(mask->Pixel(x, y), strobelle::Fond_ClassBouton_MasqueOff_30px()->Pixel(x + 1, y + 1))
                    << name << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
