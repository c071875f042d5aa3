// The main window's reactions to its controls: the sliders' set-up and drags, the preview of the
// stretch, and the three picture buttons.
#include "app/NamedPictures.h"
#include "app/ProductInfo.h"
#include "app/windows/Window1.h"

#include "framework/base/Color.h"
#include "framework/base/Numbers.h"
#include "framework/system/SystemServices.h"

#include <string>

namespace strobelle {

namespace {

// Only one middle cursor, which nothing holds back.
constexpr std::int32_t kMiddleCursorOnly = 4;
// A left and a right cursor, the left one kept at or before the right one.
constexpr std::int32_t kLeftAndRightCursors = 2;

// The colours, divisions, constraint mode and range that every slider of this window gets when
// it opens. Frame and graduations are the window's background made 0.3 lighter.
void SetUpSlider(ClassCanvasSliderTroisCurseursH& slider, fw::Color background, std::int32_t contrainte,
                 std::int32_t minimum, std::int32_t maximum) {
    slider.CouleurCurseurGauche = fw::RGB(0, 255, 0);
    slider.CouleurCurseurMilieu = fw::RGB(255, 255, 0);
    slider.CouleurCurseurDroit = fw::RGB(255, 0, 0);
    slider.CouleurFond = background;
    const double v = fw::ColorValue(background);
    slider.CouleurCadre = fw::HSV(0, 0, v + 0.3);
    slider.CouleursGraduations = fw::HSV(0, 0, v + 0.3);
    slider.NbDivisions = 10;
    slider.NbSubDivisions = 10;
    slider.Contrainte = contrainte;
    slider.Minimum = minimum;
    slider.Maximum = maximum;
}

// The pictures of a picture button: the two 30-pixel mask pictures, then its face.
void GivePictures(ClassBouton& button, const fw::Ref<fw::Picture>& face) {
    button.ImageFondMasqueOff = Fond_ClassBouton_MasqueOff_30px();
    button.ImageFondMasqueOn = Fond_ClassBouton_MasqueOn_30px();
    button.ImageFond = face;
}

}  // namespace

// Frame count of the chosen stretch at the frames per second of its slider, in 32-bit arithmetic.
std::string Window1::FrameCountText(std::int32_t framesPerSecond) const {
    return fw::Str(fw::Mul32(framesPerSecond, fw::Sub32(EndMovie, StartMovie))) + " frames";
}

void Window1::MoviePlayer1_Play(fw::MoviePlayer&) {}

// ---- Frames-per-second slider -----------------------------------------------------------------

void Window1::CanvasSliderNombreImagesParSeconde_OpenIndividuel(ClassCanvasSliderTroisCurseursH& Me) {
    SetUpSlider(Me, BackColor(), kMiddleCursorOnly, 1, 30);
    Me.ValeurCurseurM = 2;
    Me.xCurseurMilieu = fw::ToInt32(Me.ConversionValuePosition(Me.ValeurCurseurM));
    StaticTextNbImagesParSeconde()->SetText(fw::Str(Me.ValeurCurseurM) + " frame(s)/sec");
}

void Window1::CanvasSliderNombreImagesParSeconde_MouseDragInduviduel(ClassCanvasSliderTroisCurseursH& Me) {
    StaticTextNbImagesParSeconde()->SetText(fw::Str(Me.ValeurCurseurM) + " frame(s)/sec");
    StaticTextNbImages()->SetText(FrameCountText(Me.ValeurCurseurM));
}

// ---- Images-per-page slider (never shown) -----------------------------------------------------

// Its only effect: the frame count that the window shows before anything else writes it.
void Window1::CanvasSliderNbImagesParPage_OpenIndividuel(ClassCanvasSliderTroisCurseursH& Me) {
    SetUpSlider(Me, BackColor(), kMiddleCursorOnly, 1, 50);
    Me.ValeurCurseurM = 15;
    StaticTextNbImages()->SetText(fw::Str(Me.ValeurCurseurM) + " frames");
}

// The slider is invisible, so it is never dragged and this never runs.
void Window1::CanvasSliderNbImagesParPage_MouseDragInduviduel(ClassCanvasSliderTroisCurseursH&) {}

// ---- Picture buttons --------------------------------------------------------------------------

void Window1::CanvasCadreSelectionOK1_MouseDown_Individuel(ClassBouton& Me) {
    fw::ShowURL(kProductWebPage);
    Me.DessinBoutonOff();
}

void Window1::CanvasCadreSelectionOK1_Open_Individuel(ClassBouton& Me) { GivePictures(Me, BoutonWeb()); }

void Window1::CanvasCadreSelectionOK_Open_Individuel(ClassBouton& Me) { GivePictures(Me, BoutonOK()); }

// With no movie open the button only flashes.
void Window1::CanvasCadreSelectionOK_MouseDown_Individuel(ClassBouton& Me) {
    if (!FilmImporte.IsNil()) EnregistrerPagesFlipBook();
    Me.DessinBoutonOff();
}

void Window1::CanvasCadreSelectionOK11_Open_Individuel(ClassBouton& Me) { GivePictures(Me, Bouton_Film()); }

void Window1::CanvasCadreSelectionOK11_MouseDown_Individuel(ClassBouton& Me) {
    OuvrirUnFilm();
    Me.DessinBoutonOff();
}

// ---- Start/end slider -------------------------------------------------------------------------

void Window1::CanvasSliderStart_OpenIndividuel(ClassCanvasSliderTroisCurseursH& Me) {
    SetUpSlider(Me, BackColor(), kLeftAndRightCursors, 0, 200);
    Me.ValeurCurseurG = 0;
    Me.xCurseurGauche = fw::ToInt32(Me.ConversionValuePosition(Me.ValeurCurseurG));
    Me.ValeurCurseurD = 0;
    Me.xCurseurDroit = fw::ToInt32(Me.ConversionValuePosition(Me.ValeurCurseurD));
}

// The start label begins at the left cursor and the end label ends at the right one.
void Window1::CanvasSliderStart_MouseDragInduviduel(ClassCanvasSliderTroisCurseursH& Me) {
    StartMovie = Me.ValeurCurseurG;
    EndMovie = Me.ValeurCurseurD;
    StaticTextStart()->SetLeft(fw::Add32(Me.Left(), Me.xCurseurGauche));
    StaticTextEnd()->SetLeft(fw::Sub32(fw::Add32(Me.Left(), Me.xCurseurDroit), StaticTextEnd()->Width()));
    StaticTextStart()->SetText("Start " + CalculHMinSec(StartMovie));
    StaticTextEnd()->SetText("End " + CalculHMinSec(EndMovie));
    StaticTextNbImages()->SetText(FrameCountText(CanvasSliderNombreImagesParSeconde()->ValeurCurseurM));
}

// The player shows the frame at the end of the stretch that was picked, and from then on plays
// only the stretch.
void Window1::CanvasSliderStart_MouseUpIndividuel(ClassCanvasSliderTroisCurseursH& Me) {
    if (FilmImporte.IsNil()) return;
    if (Me.CurseurActif == "Gauche") {
        FilmImporte->SetPosition(StartMovie);
    } else {
        FilmImporte->SetPosition(EndMovie);
    }
    FilmImporte->SetSelStart(StartMovie);
    FilmImporte->SetSelLength(fw::Sub32(EndMovie, StartMovie));
    MoviePlayer1()->SetPlaySelection(true);
}

}  // namespace strobelle
