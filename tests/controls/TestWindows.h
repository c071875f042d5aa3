#pragma once

// Windows defined by the tests, built as the program builds its windows: the window's own list,
// then each control created, registered, given its list and bound to the window's handlers by
// event name; the controls open after the build.

#include "controls/ClassBouton.h"
#include "controls/ClassCanvasSliderTroisCurseursH.h"
#include "controls/DoubleBufferCanvas.h"

#include "framework/base/Color.h"
#include "framework/base/Ref.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/PropertyList.h"
#include "framework/ui/Window.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Slider = ClassCanvasSliderTroisCurseursH;

namespace testwin {

constexpr fw::Color kWindowBack = 0x333333;

// A window's own list: fixed size, back colour #333333, shown once built.
fw::PropertyList WindowList(std::int32_t width, std::int32_t height);
// The entries that every canvas-based control of the program carries, in list order.
fw::PropertyList CanvasList(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height);
// A slider's list: the canvas entries, then the slider's own, with the values the program's lists use.
fw::PropertyList SliderList(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height);

// What a control shows on screen, as 0x00RRGGBB pixels.
QImage Grab(const fw::Control& control);
fw::Color At(const QImage& image, std::int32_t x, std::int32_t y);

class TestWindow : public fw::Window {
public:
    explicit TestWindow(std::int32_t width = 440, std::int32_t height = 80)
        : fw::Window("TestWindow.TestWindow"), mWidth(width), mHeight(height) {}

    // Every event a control raised to the window, in order, as "Control.Event".
    std::vector<std::string> events;

protected:
    void Layout() override { fw::_SetProperties(*this, WindowList(mWidth, mHeight)); }
    void Record(const std::string& control, const std::string& event) { events.push_back(control + "." + event); }

private:
    std::int32_t mWidth;
    std::int32_t mHeight;
};

// Where a test places its slider in the window.
struct Geometry {
    std::int32_t left = 20, top = 30, width = 358, height = 14;
};

// One slider, "Slider1", with the three slider events bound; hooks run inside the handlers.
class SliderWindow : public TestWindow {
public:
    explicit SliderWindow(Geometry g = {}) : mGeometry(g) {}

    std::function<void(Slider&)> onOpen, onDrag, onUp;

    Slider& Slider1() const { return *fw::RuntimeWindowControlByName<Slider>(*this, "Slider1"); }

    // Makes a slider window, sets its open hook and builds it (the slider opens).
    static fw::Ref<SliderWindow> Build(Geometry g, std::function<void(Slider&)> onOpen = {});

protected:
    void CreateControls() override;

private:
    void Slider1_OpenIndividuel(Slider& Me);
    void Slider1_MouseDragInduviduel(Slider& Me);
    void Slider1_MouseUpIndividuel(Slider& Me);

    Geometry mGeometry;
};

// A double-buffered canvas that lets the tests see what it decided, the surface the framework
// passed to its last paint and whether the last repaint asked for the background to be erased.
class ProbeCanvas : public DoubleBufferCanvas {
public:
    using DoubleBufferCanvas::BackBuffer;
    using DoubleBufferCanvas::DoubleBuffered;
    fw::Ref<fw::Graphics> frameworkSurface;
    std::vector<bool> repaintErases;

protected:
    void RepaintNow(bool eraseBackground) override {
        repaintErases.push_back(eraseBackground);
        DoubleBufferCanvas::RepaintNow(eraseBackground);
    }
    void OnPaint(const fw::Ref<fw::Graphics>& g) override {
        frameworkSurface = g;
        DoubleBufferCanvas::OnPaint(g);
    }
};

// One ProbeCanvas, "Canvas1", 20 x 10 at (10, 10); its Open and, on request, its Paint bound.
class CanvasWindow : public TestWindow {
public:
    explicit CanvasWindow(bool bindPaint) : mBindPaint(bindPaint) {}

    std::function<void(ProbeCanvas&)> onOpen;
    std::function<void(ProbeCanvas&, const fw::Ref<fw::Graphics>&)> onPaint;

    ProbeCanvas& Canvas1() const { return *fw::RuntimeWindowControlByName<ProbeCanvas>(*this, "Canvas1"); }

protected:
    void CreateControls() override;

private:
    void Canvas1_Open(ProbeCanvas& Me);
    void Canvas1_Paint(ProbeCanvas& Me, fw::Ref<fw::Graphics> g);

    bool mBindPaint;
};

// One picture button, "Bouton1", 40 x 40 at (20, 30) by its list; its two events bound, and the
// canvas's MouseDrag and MouseUp too, so that the tests see whether any follows a press.
class BoutonWindow : public TestWindow {
public:
    std::function<void(ClassBouton&)> onOpen, onPress;

    ClassBouton& Bouton1() const { return *fw::RuntimeWindowControlByName<ClassBouton>(*this, "Bouton1"); }

protected:
    void CreateControls() override;

private:
    void Bouton1_Open_Individuel(ClassBouton& Me);
    void Bouton1_MouseDown_Individuel(ClassBouton& Me);
    void Bouton1_MouseDrag(ClassBouton& Me, std::int32_t X, std::int32_t Y);
    void Bouton1_MouseUp(ClassBouton& Me, std::int32_t X, std::int32_t Y);
};

}  // namespace testwin
