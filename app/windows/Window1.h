#pragma once

#include "controls/ClassBouton.h"
#include "controls/ClassCanvasSliderTroisCurseursH.h"

#include "framework/base/Ref.h"
#include "framework/media/EditableMovie.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/Menu.h"
#include "framework/ui/MoviePlayer.h"
#include "framework/ui/Rectangle.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/Window.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace strobelle {

// The main window, where the user works. It shows the program's menu bar.
class Window1 : public fw::Window {
public:
    static constexpr char kClassName[] = "Window1.Window1";

    Window1();
    // Releases the two movies, the player's instance first.
    ~Window1() override;

    // State shared by the window's handlers, the opening of a movie and the page export.
    fw::Ref<fw::EditableMovie> FilmImporte;  // the opened movie, shown in the player; nil until one is open
    std::int32_t StartMovie = 0;             // start of the stretch, whole seconds
    std::int32_t EndMovie = 0;               // end of the stretch, whole seconds
    double DureeFilmEnSecondes = 0.0;        // duration of the open movie
    std::int32_t NbImagesParSeconde = 0;     // unused
    std::int32_t NbPages = 0;                // pages of the current export
    std::int32_t NbImagesParPages = 0;       // unused
    std::int32_t NbImages = 0;               // frames of the current export
    std::size_t ExportFramesServed = 0;      // frames of the current export served by its lookahead
    std::size_t ExportFramesMissed = 0;      // and missed by it
    fw::Ref<fw::EditableMovie> FilmOriginal;  // a second instance of the same file, stepped by the export

    // Control handlers, bound per control by event name.
    void MoviePlayer1_Play(fw::MoviePlayer& Me);
    void CanvasSliderNombreImagesParSeconde_OpenIndividuel(ClassCanvasSliderTroisCurseursH& Me);
    void CanvasSliderNombreImagesParSeconde_MouseDragInduviduel(ClassCanvasSliderTroisCurseursH& Me);
    void CanvasSliderNbImagesParPage_OpenIndividuel(ClassCanvasSliderTroisCurseursH& Me);
    void CanvasSliderNbImagesParPage_MouseDragInduviduel(ClassCanvasSliderTroisCurseursH& Me);
    void CanvasCadreSelectionOK1_MouseDown_Individuel(ClassBouton& Me);
    void CanvasCadreSelectionOK1_Open_Individuel(ClassBouton& Me);
    void CanvasCadreSelectionOK_Open_Individuel(ClassBouton& Me);
    void CanvasCadreSelectionOK_MouseDown_Individuel(ClassBouton& Me);
    void CanvasCadreSelectionOK11_Open_Individuel(ClassBouton& Me);
    void CanvasCadreSelectionOK11_MouseDown_Individuel(ClassBouton& Me);
    void CanvasSliderStart_OpenIndividuel(ClassCanvasSliderTroisCurseursH& Me);
    void CanvasSliderStart_MouseDragInduviduel(ClassCanvasSliderTroisCurseursH& Me);
    void CanvasSliderStart_MouseUpIndividuel(ClassCanvasSliderTroisCurseursH& Me);

    // The items of the window's menu bar, found by name at each call; nil when the bar has no
    // item of that name. Raise NilObjectException while the window has no menu bar.
    fw::Ref<fw::MenuItem> HelpMenu() const;
    fw::Ref<fw::AppleMenuItem> AppleAboutApplication() const;
    fw::Ref<fw::MenuItem> HelpApplicationHelp() const;
    fw::Ref<fw::MenuItem> EditMenu() const;
    fw::Ref<fw::MenuItem> EditSelectAll() const;
    fw::Ref<fw::MenuItem> UntitledMenu0() const;
    fw::Ref<fw::MenuItem> EditClear() const;
    fw::Ref<fw::MenuItem> EditPaste() const;
    fw::Ref<fw::MenuItem> EditCopy() const;
    fw::Ref<fw::MenuItem> EditCut() const;
    fw::Ref<fw::MenuItem> UntitledMenu1() const;
    fw::Ref<fw::MenuItem> EditUndo() const;
    fw::Ref<fw::MenuItem> FileMenu() const;
    fw::Ref<fw::QuitMenuItem> FileQuit() const;
    fw::Ref<fw::MenuItem> FileSave() const;
    fw::Ref<fw::MenuItem> FileOpen() const;

    // Menu commands and window events.
    void Event_EnableMenuItems();
    void Event_Resized();
    bool _FileOpen_Action();
    bool _FileSave_Action();
    bool _FileQuit_Action();
    bool _HelpApplicationHelp_Action();

    // Lets the user choose a movie file and makes it the window's movie.
    void OuvrirUnFilm();
    // The time text of a number of seconds: "00h 01min 30s ".
    std::string CalculHMinSec(double seconds) const;
    // Writes the flip-book pages of the chosen stretch into a folder the user chooses.
    void EnregistrerPagesFlipBook();

    // The controls, looked up by name at each call.
    fw::Ref<fw::MoviePlayer> MoviePlayer1() const;
    fw::Ref<fw::StaticText> StaticTextNbImagesParPages() const;
    fw::Ref<fw::StaticText> StaticTextNbPages() const;
    fw::Ref<fw::Rectangle> Rectangle1() const;
    fw::Ref<ClassCanvasSliderTroisCurseursH> CanvasSliderNombreImagesParSeconde() const;
    fw::Ref<fw::CheckBox> CheckBoxAfficherTemps() const;
    fw::Ref<fw::StaticText> StaticTextNbImages() const;
    fw::Ref<fw::StaticText> StaticTextNbPages1() const;
    fw::Ref<fw::StaticText> StaticTextNbPages11() const;
    fw::Ref<fw::CheckBox> CheckBoxAfficherMargeDroite() const;
    fw::Ref<ClassCanvasSliderTroisCurseursH> CanvasSliderNbImagesParPage() const;
    fw::Ref<fw::StaticText> StaticTextNbImagesParSeconde() const;
    fw::Ref<ClassBouton> CanvasCadreSelectionOK1() const;
    fw::Ref<ClassBouton> CanvasCadreSelectionOK() const;
    fw::Ref<ClassBouton> CanvasCadreSelectionOK11() const;
    fw::Ref<fw::Rectangle> Rectangle2() const;
    fw::Ref<fw::StaticText> StaticTextStart() const;
    fw::Ref<ClassCanvasSliderTroisCurseursH> CanvasSliderStart() const;
    fw::Ref<fw::StaticText> StaticTextEnd() const;
    fw::Ref<fw::StaticText> StaticText1() const;

protected:
    // Sets the window's menu bar, then applies the window's list.
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override;
    void OnEnableMenuItems() override { Event_EnableMenuItems(); }
    void OnResized() override { Event_Resized(); }

private:
    void _CreateControls0();
    // The frame-count label's text for the chosen stretch at that many frames per second.
    std::string FrameCountText(std::int32_t framesPerSecond) const;

    // One handler of a control of kind Kind, bound under the event's name.
    template <class Kind>
    struct Binding {
        const char* event;
        void (Window1::*handler)(Kind& Me);
    };
    // Creates a control, registers it under its name, gives it the presets of its kind and its
    // list, and binds its handlers in the order given.
    template <class Kind>
    void AddControl(const std::string& name, const fw::PropertyList& list,
                    std::initializer_list<Binding<Kind>> handlers);

    template <class Item = fw::MenuItem>
    fw::Ref<Item> MenuItemNamed(const char* name) const {
        return fw::RefCast<Item>(MenuBar()->FindItem(name));
    }
};

using Window1Ref = fw::Ref<Window1>;

// The open main window, or else a new one, built (and visible once built).
Window1Ref Window1();

}  // namespace strobelle
