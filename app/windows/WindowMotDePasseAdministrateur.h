#pragma once

#include "controls/ClassBouton.h"

#include "framework/base/Ref.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/TextArea.h"
#include "framework/ui/Window.h"

#include <cstdint>

namespace strobelle {

// The start-up window: the introductory notice, the credit line and three picture buttons. OK
// closes it and shows the main window, Cancel quits, the web button opens the product web page.
class WindowMotDePasseAdministrateur : public fw::Window {
public:
    static constexpr char kClassName[] = "WindowMotDePasseAdministrateur.WindowMotDePasseAdministrateur";

    WindowMotDePasseAdministrateur();

    // Handlers, bound per control by event name.
    void EditFieldMessageIntro_Open(fw::TextArea& Me);
    void CanvasCadreSelectionOK_Open_Individuel(ClassBouton& Me);
    void CanvasCadreSelectionOK_MouseDown_Individuel(ClassBouton& Me);
    void CanvasCadreSelectionCancel_Open_Individuel(ClassBouton& Me);
    void CanvasCadreSelectionCancel_MouseDown_Individuel(ClassBouton& Me);
    void CanvasCadreSelectionCancel1_Open_Individuel(ClassBouton& Me);
    void CanvasCadreSelectionCancel1_MouseDown_Individuel(ClassBouton& Me);

    // The controls, looked up by name at each call.
    fw::Ref<fw::StaticText> StaticText1() const;
    fw::Ref<fw::TextArea> EditFieldMessageIntro() const;
    fw::Ref<ClassBouton> CanvasCadreSelectionOK() const;
    fw::Ref<ClassBouton> CanvasCadreSelectionCancel() const;
    fw::Ref<ClassBouton> CanvasCadreSelectionCancel1() const;

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void _CreateControls0();
    // Creates one picture button and binds its two events to the given handlers.
    void AddPictureButton(const char* name, std::int32_t left, std::int32_t tabIndex,
                          void (WindowMotDePasseAdministrateur::*onOpen)(ClassBouton&),
                          void (WindowMotDePasseAdministrateur::*onMouseDown)(ClassBouton&));
};

using WindowMotDePasseAdministrateurRef = fw::Ref<WindowMotDePasseAdministrateur>;

// The open start-up window, or else a new one, built (and visible once built).
WindowMotDePasseAdministrateurRef WindowMotDePasseAdministrateur();

}  // namespace strobelle
