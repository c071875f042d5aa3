#pragma once

#include "controls/ClassBouton.h"

#include "framework/base/Ref.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/Window.h"

#include <cstdint>
#include <string>

namespace strobelle {

// The About window: the version line, the application's icon, the name with its author's credit,
// the product web page as a link, and an OK picture button. The icon and the link open the
// product web page; OK closes the window.
class WindowAbout : public fw::Window {
public:
    static constexpr char kClassName[] = "WindowAbout.WindowAbout";

    WindowAbout();

    // Handlers, bound per control by event name.
    void BevelButton1_Action(fw::BevelButton& Me);
    bool StaticText2_MouseDown(fw::StaticText& Me, std::int32_t X, std::int32_t Y);
    void StaticText2_Open(fw::StaticText& Me);
    void StaticText2_MouseEnter(fw::StaticText& Me);
    void StaticText2_MouseExit(fw::StaticText& Me);
    void StaticText3_Open(fw::StaticText& Me);
    void CanvasCadreSelectionOK_Open_Individuel(ClassBouton& Me);
    void CanvasCadreSelectionOK_MouseDown_Individuel(ClassBouton& Me);

    // The controls, looked up by name at each call.
    fw::Ref<fw::BevelButton> BevelButton1() const;
    fw::Ref<fw::StaticText> StaticText1() const;
    fw::Ref<fw::StaticText> StaticText2() const;
    fw::Ref<fw::StaticText> StaticText3() const;
    fw::Ref<ClassBouton> CanvasCadreSelectionOK() const;

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void _CreateControls0();
    // Creates a label, registers it and gives it its preset and its list.
    void AddLabel(const char* name, std::int32_t top, std::int32_t height, std::int32_t tabIndex,
                  const std::string& text);
};

using WindowAboutRef = fw::Ref<WindowAbout>;

// The open About window, or else a new one, built (and visible once built).
WindowAboutRef WindowAbout();

}  // namespace strobelle
