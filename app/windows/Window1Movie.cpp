// Opening a movie in the main window, and the time text of its labels.
#include "app/windows/Window1.h"

#include "framework/base/Numbers.h"
#include "framework/files/FolderItem.h"

#include <cstdint>
#include <string>

namespace strobelle {

// Hours and minutes are floored; the seconds take the one real-to-integer conversion, so a
// fraction of a second is dropped and never carries into the minutes.
std::string Window1::CalculHMinSec(double seconds) const {
    const std::int32_t h = fw::ToInt32(fw::Floor(seconds / 3600.0));
    const auto hoursInSeconds = static_cast<double>(fw::Mul32(h, 3600));
    const std::int32_t m = fw::ToInt32(fw::Floor((seconds - hoursInSeconds) / 60.0));
    const auto minutesInSeconds = static_cast<double>(fw::Mul32(m, 60));
    const std::int32_t s = fw::ToInt32(seconds - hoursInSeconds - minutesInSeconds);
    return fw::Format(h, "00") + "h " + fw::Format(m, "00") + "min " + fw::Format(s, "00") + "s ";
}

// The movie is opened twice: the player's instance moves with the preview, the second one only
// with the page export, so writing pages never disturbs what the player shows. Every successful
// open makes the stretch the whole movie and resets the frames per second to 5.
void Window1::OuvrirUnFilm() {
    const fw::Ref<fw::FolderItem> f = fw::GetOpenFolderItem("");
    if (f.IsNil() || !f->Exists()) return;
    FilmImporte = f->OpenEditableMovie();
    FilmOriginal = f->OpenEditableMovie();
    // A file that is no movie leaves the window without one; the player keeps what it showed.
    if (FilmImporte.IsNil()) return;

    DureeFilmEnSecondes = FilmImporte->Duration();
    StaticTextEnd()->SetText("End " + CalculHMinSec(DureeFilmEnSecondes));
    StaticTextStart()->SetText("Start " + CalculHMinSec(0.0));
    MoviePlayer1()->SetMovie(FilmImporte);
    FilmImporte->SetPosition(MoviePlayer1()->Position());

    // The start/end slider covers the movie in whole seconds. A movie shorter than a second
    // leaves an empty range, for which the slider puts both cursors at the track's left end.
    CanvasSliderStart()->Minimum = 0;
    CanvasSliderStart()->Maximum = fw::ToInt32(DureeFilmEnSecondes);
    CanvasSliderStart()->ValeurCurseurG = 0;
    CanvasSliderStart()->xCurseurGauche =
        fw::ToInt32(CanvasSliderStart()->ConversionValuePosition(CanvasSliderStart()->ValeurCurseurG));
    CanvasSliderStart()->ValeurCurseurD = fw::ToInt32(DureeFilmEnSecondes);
    CanvasSliderStart()->xCurseurDroit =
        fw::ToInt32(CanvasSliderStart()->ConversionValuePosition(CanvasSliderStart()->ValeurCurseurD));
    StartMovie = CanvasSliderStart()->Minimum;
    EndMovie = CanvasSliderStart()->Maximum;
    CanvasSliderStart()->DrawSlider_g(CanvasSliderStart()->Graphics());

    // The end label's right edge stands on the right cursor, the start label's left edge on the left one.
    StaticTextEnd()->SetLeft(fw::Sub32(fw::Add32(CanvasSliderStart()->Left(), CanvasSliderStart()->xCurseurDroit),
                                       StaticTextEnd()->Width()));
    StaticTextStart()->SetLeft(fw::Add32(CanvasSliderStart()->Left(), CanvasSliderStart()->xCurseurGauche));

    CanvasSliderNombreImagesParSeconde()->Minimum = 1;
    CanvasSliderNombreImagesParSeconde()->Maximum = 30;
    CanvasSliderNombreImagesParSeconde()->ValeurCurseurM = 5;
    CanvasSliderNombreImagesParSeconde()->xCurseurMilieu =
        fw::ToInt32(CanvasSliderNombreImagesParSeconde()->ConversionValuePosition(
            CanvasSliderNombreImagesParSeconde()->ValeurCurseurM));
    CanvasSliderNombreImagesParSeconde()->DrawSlider_g(CanvasSliderNombreImagesParSeconde()->Graphics());

    StaticTextNbImagesParSeconde()->SetText(fw::Str(CanvasSliderNombreImagesParSeconde()->ValeurCurseurM) +
                                            " frame(s)/sec");
    StaticTextNbImages()->SetText(FrameCountText(CanvasSliderNombreImagesParSeconde()->ValeurCurseurM));
}

}  // namespace strobelle
