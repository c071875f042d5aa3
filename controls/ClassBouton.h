#pragma once

#include "framework/base/Ref.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/Canvas.h"

#include <cstdint>

// A picture button: a canvas that shows its face in an off look and an on look, switches look at
// each press and reports the press to its window. Each look is a face-sized picture handed to the
// framework as the control's backdrop; the button draws nothing in a paint.
//
// On look: the whole face in a control of the face's size. Off look: the face moved one pixel up
// and left, in a control two pixels narrower and shorter, so its outer one-pixel ring never shows.
// The top-left corner of the control stays where it is.
//
// Events raised to the window: "Open_Individuel" ( ) before the first look is drawn (the window
// assigns the pictures there), "MouseDown_Individuel" ( ) at each press, after the look switched.
class ClassBouton : public fw::Canvas {
public:
    fw::Ref<fw::Picture> ImageFond;
    fw::Ref<fw::Picture> ImageFondMasqueOn;
    fw::Ref<fw::Picture> ImageFondMasqueOff;
    bool EtatBouton = false;

    ClassBouton();

    virtual void Event_Open();
    // Switches the look and reports the press; returns false, so no drag or mouse-up follows.
    virtual bool Event_MouseDown(std::int32_t X, std::int32_t Y);
    virtual void DessinBoutonOn();
    virtual void DessinBoutonOff();

protected:
    void OnOpen() override { Event_Open(); }
    bool OnMouseDown(std::int32_t x, std::int32_t y) override { return Event_MouseDown(x, y); }

private:
    // Sizes the control, draws the face and its mask picture at (offset, offset) into a new
    // face-sized picture and makes it the backdrop. The face is read before anything changes.
    void DrawLook(std::int32_t sizeChange, std::int32_t offset, const fw::Ref<fw::Picture>& maskPicture);
};
