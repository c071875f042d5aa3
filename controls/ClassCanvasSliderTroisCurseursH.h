#pragma once

#include "DoubleBufferCanvas.h"

#include "framework/base/Color.h"
#include "framework/base/Ref.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// A horizontal slider drawn on a canvas, with up to three triangular cursors: "Gauche" (left),
// "Milieu" (middle) and "Droit" (right). Each cursor has a pixel position (the x of its centre
// line) and a value between Minimum and Maximum; Contrainte says which cursors exist, which one a
// click may pick and how a dragged cursor is held back by the others. It also serves as a
// progress bar.
//
// The fields are public and written directly by the windows; a window configures the slider in
// its OpenIndividuel handler, and later writes fields and calls DrawSlider_g(Graphics()).
//
// Events raised to the window: "OpenIndividuel", "MouseDragInduviduel", "MouseUpIndividuel", all ( ).
class ClassCanvasSliderTroisCurseursH : public DoubleBufferCanvas {
public:
    fw::Ref<fw::Picture> CurseurGauche;
    fw::Ref<fw::Picture> CurseurMilieu;
    fw::Ref<fw::Picture> CurseurDroit;
    std::int32_t xCurseurGauche = -100;
    std::int32_t xCurseurMilieu = -100;
    std::int32_t xCurseurDroit = -100;
    std::string CurseurActif;
    std::int32_t xClique = 0;
    std::int32_t xAncienCurseur = 0;
    fw::Color CouleurFond = 0xFFFFFF;
    fw::Color CouleursGraduations = 0x000000;
    fw::Color CouleurCurseurDroit = 0xCCCCCC;
    fw::Color CouleurCurseurGauche = 0x000000;
    fw::Color CouleurCurseurMilieu = 0x777777;
    std::int32_t Contrainte = 0;
    std::int32_t NbDivisions = 10;
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 255;
    std::int32_t ValeurCurseurG = 0;
    std::int32_t ValeurCurseurM = 0;
    std::int32_t ValeurCurseurD = 0;
    fw::Ref<fw::Picture> TriangleNoirSup;
    fw::Ref<fw::Picture> TriangleNoirInf;
    std::int32_t LargeurCurseur = 11;
    bool DessinerCadre = true;
    bool DessinerFond = true;
    fw::Color CouleurCadre = 0xFFFFFF;
    std::int32_t NbSubDivisions = 5;
    std::int32_t Direction = 0;
    bool BarreDeProgression = false;
    bool CanvasDegrade = false;
    fw::Color CouleurDebutDegrade = 0x0000FF;
    fw::Color CouleurFinDegrade = 0xFFFF00;

    ClassCanvasSliderTroisCurseursH();
    ~ClassCanvasSliderTroisCurseursH() override;

    // Handlers of the double-buffered canvas's own Open and Paint (they hide, and do not override,
    // the base class's private handlers of the framework canvas's events).
    virtual void Event_Open();
    virtual void Event_Paint(const fw::Ref<fw::Graphics>& g);

    // Handlers of the canvas's mouse events. A mouse-down always returns true, so that drag steps
    // and one mouse-up follow.
    virtual bool Event_MouseDown(std::int32_t X, std::int32_t Y);
    virtual void Event_MouseDrag(std::int32_t X, std::int32_t Y);
    virtual void Event_MouseUp(std::int32_t X, std::int32_t Y);

    // Composes the slider with the plain background and draws it on the control's own surface.
    virtual void DrawSlider();
    // A value's pixel position, and a pixel position's value, on the track (real numbers).
    virtual double ConversionValuePosition(double value);
    virtual double ConversionPositionValue(double x);
    // Composes the slider with the plain background and makes it the control's backdrop.
    virtual void DrawSliderBackDrop();
    // Composes the slider with its chosen background (progress bar, gradient or plain) and draws
    // it on g at (0, 0).
    virtual void DrawSlider_g(const fw::Ref<fw::Graphics>& g);

protected:
    void OpenEvent() override { Event_Open(); }
    void PaintEvent(const fw::Ref<fw::Graphics>& g) override { Event_Paint(g); }
    bool OnMouseDown(std::int32_t x, std::int32_t y) override { return Event_MouseDown(x, y); }
    void OnMouseDrag(std::int32_t x, std::int32_t y) override { Event_MouseDrag(x, y); }
    void OnMouseUp(std::int32_t x, std::int32_t y) override { Event_MouseUp(x, y); }

    const fw::PropertySetters& Setters() const override;

private:
    enum class Background { Plain, Chosen };

    // One cursor as the composition draws it.
    struct DrawnCursor {
        const fw::Ref<fw::Picture>* picture;
        std::int32_t x;
        fw::Color lineColor;
        const fw::Ref<fw::Picture>* maskTriangle;
        std::int32_t maskTop;
    };
    struct DrawnCursors {
        std::array<DrawnCursor, 3> items;
        std::size_t count = 0;
        const DrawnCursor* begin() const noexcept { return items.data(); }
        const DrawnCursor* end() const noexcept { return items.data() + count; }
    };

    // A cursor a mouse-down may pick: its name, position and distance from the pointer.
    struct Candidate {
        const char* name;
        std::int32_t x;
        std::int64_t distance;
    };

    void Pick(const Candidate& cursor);
    void PickNearest(std::initializer_list<Candidate> cursors);
    void BuildCursorPictures();
    fw::Ref<fw::Picture> Compose(Background background);
    void DrawPlainBackground(fw::Picture& slider);
    void DrawProgressBackground(fw::Picture& slider);
    void DrawGradientBackground(fw::Picture& slider);
    void DrawGraduationRun(fw::Picture& slider, fw::Picture& mask, std::int32_t n, double half, std::int32_t t,
                           std::int32_t top, std::int32_t bottom);
    DrawnCursors CursorsToDraw(std::int32_t h) const;

    double LowLimit() const;
    double HighLimit() const;
    std::int32_t LowClamp(std::int32_t x) const;
    std::int32_t HighClamp(std::int32_t x) const;
    void DragInTrack(std::int32_t n);
    void DragInOrder(std::int32_t n);
    void DragLeftBeforeRight(std::int32_t n);
};
