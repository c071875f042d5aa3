#include "ClassBouton.h"

#include "framework/graphics/Graphics.h"

ClassBouton::ClassBouton() {
    DeclareEvent<void()>("Open_Individuel");
    DeclareEvent<void()>("MouseDown_Individuel");
}

void ClassBouton::Event_Open() {
    RaiseEvent("Open_Individuel");
    DessinBoutonOff();
}

bool ClassBouton::Event_MouseDown(std::int32_t /*X*/, std::int32_t /*Y*/) {
    if (EtatBouton) {
        DessinBoutonOff();
    } else {
        DessinBoutonOn();
    }
    RaiseEvent("MouseDown_Individuel");
    return false;
}

void ClassBouton::DessinBoutonOn() {
    DrawLook(0, 0, ImageFondMasqueOn);
    EtatBouton = true;
}

void ClassBouton::DessinBoutonOff() {
    DrawLook(-2, -1, ImageFondMasqueOff);
    EtatBouton = false;
}

void ClassBouton::DrawLook(std::int32_t sizeChange, std::int32_t offset, const fw::Ref<fw::Picture>& maskPicture) {
    SetWidth(ImageFond->Width() + sizeChange);
    SetHeight(ImageFond->Height() + sizeChange);
    // The look is as large as the face whatever the control's size; the backdrop is clipped.
    const fw::Ref<fw::Picture> look = fw::NewPicture(ImageFond->Width(), ImageFond->Height(), 32);
    look->Graphics()->DrawPicture(ImageFond, offset, offset, fw::kDrawDefault, fw::kDrawDefault, 0, 0,
                                  fw::kDrawDefault, fw::kDrawDefault);
    // With no mask picture nothing is drawn and the new mask stays opaque: the whole face shows.
    look->Mask(true)->Graphics()->DrawPicture(maskPicture, offset, offset, fw::kDrawDefault, fw::kDrawDefault, 0, 0,
                                              fw::kDrawDefault, fw::kDrawDefault);
    SetBackdrop(look);
}
