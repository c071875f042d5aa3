#pragma once

#include "framework/base/Ref.h"
#include "framework/graphics/Picture.h"

// The pictures the program ships, each read from the file of its own name with ".png" appended
// in the resources folder. Each function reads its file at the first call that finds it readable
// and returns that same picture for the rest of the process; while the file cannot be read it
// returns nil and tries again on the next call.
namespace strobelle {

fw::Ref<fw::Picture> BoutonWeb();
fw::Ref<fw::Picture> Bouton_Film();
fw::Ref<fw::Picture> BoutonCancel();
fw::Ref<fw::Picture> BoutonOK();
fw::Ref<fw::Picture> IconeApplication();
fw::Ref<fw::Picture> Fond_ClassBouton_MasqueOff_30px();
fw::Ref<fw::Picture> Fond_ClassBouton_MasqueOn_30px();

}  // namespace strobelle
