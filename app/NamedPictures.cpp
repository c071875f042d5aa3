/*
 * Loads each shipped picture from the application bundle's resources folder into its own
 * function-local static cache. All seven pictures go through one helper, which reads the file only
 * while the cache is still nil.
 */
#include "app/NamedPictures.h"

#include "framework/files/FolderItem.h"

#include <string>

namespace strobelle {

namespace {

// Fills an empty cache from the resources folder; a loaded cache is returned untouched, without
// reaching the file system.
fw::Ref<fw::Picture> NamedPicture(fw::Ref<fw::Picture>& pic, const std::string& name) {
    if (!pic) {
        fw::Ref<fw::FolderItem> resources = fw::_GetApplicationBundleResources();
        // A missing resources folder leaves the cache nil, so the next call tries again. The file
        // name is the picture's name with the extension appended, e.g. BoutonOK.png for BoutonOK.
        if (resources) pic = resources->Child(name + ".png")->OpenAsPicture();
    }
    return pic;
}

}  // namespace

fw::Ref<fw::Picture> BoutonWeb() {
    // Each function owns its own static, so the seven pictures are cached independently and stay
    // held until the process ends.
    static fw::Ref<fw::Picture> pic;
    return NamedPicture(pic, "BoutonWeb");
}

fw::Ref<fw::Picture> Bouton_Film() {
    static fw::Ref<fw::Picture> pic;
    return NamedPicture(pic, "Bouton_Film");
}

fw::Ref<fw::Picture> BoutonCancel() {
    static fw::Ref<fw::Picture> pic;
    return NamedPicture(pic, "BoutonCancel");
}

fw::Ref<fw::Picture> BoutonOK() {
    static fw::Ref<fw::Picture> pic;
    return NamedPicture(pic, "BoutonOK");
}

fw::Ref<fw::Picture> IconeApplication() {
    static fw::Ref<fw::Picture> pic;
    return NamedPicture(pic, "IconeApplication");
}

fw::Ref<fw::Picture> Fond_ClassBouton_MasqueOff_30px() {
    static fw::Ref<fw::Picture> pic;
    return NamedPicture(pic, "Fond_ClassBouton_MasqueOff_30px");
}

fw::Ref<fw::Picture> Fond_ClassBouton_MasqueOn_30px() {
    static fw::Ref<fw::Picture> pic;
    return NamedPicture(pic, "Fond_ClassBouton_MasqueOn_30px");
}

}  // namespace strobelle
