#pragma once

#include "controls/ClassCanvasSliderTroisCurseursH.h"

#include "framework/base/Ref.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/Window.h"

namespace strobelle {

// The progress window of the page export: a progress bar, a counter label ("done/to do") and a
// percentage label. The window only builds its controls and sets its bar up; the export writes
// everything it shows. A new one is made for every export and never looked up by class name.
class WindowProgress : public fw::Window {
public:
    static constexpr char kClassName[] = "WindowProgress.WindowProgress";

    WindowProgress();

    // Handlers, bound per control by event name.
    void CanvasSliderProgressBar_OpenIndividuel(ClassCanvasSliderTroisCurseursH& Me);
    void CanvasSliderProgressBar_MouseDragInduviduel(ClassCanvasSliderTroisCurseursH& Me);

    // The controls, looked up by name at each call.
    fw::Ref<fw::StaticText> StaticText2() const;
    fw::Ref<ClassCanvasSliderTroisCurseursH> CanvasSliderProgressBar() const;
    fw::Ref<fw::StaticText> StaticText1() const;

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void _CreateControls0();
    // Creates one label, registers it, gives it this window's label presets and its list.
    void AddLabel(const char* name, const fw::PropertyList& list);
};

using WindowProgressRef = fw::Ref<WindowProgress>;

// A new progress window of the owner's, built (and visible once built): it stays in front of
// the owner, the window whose work it reports on. Each call makes another one.
WindowProgressRef NewWindowProgress(const fw::Window& owner);

}  // namespace strobelle
