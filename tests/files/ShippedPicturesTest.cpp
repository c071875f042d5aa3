#include "framework/files/FolderItem.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

struct ShippedPicture {
    const char* name;
    std::int32_t size;
    bool hasMask;
};

// The pictures the program ships read back through the same path as at run time.
TEST(ShippedPictures, EveryPictureReadsBackAtItsSize) {
    const ShippedPicture pictures[] = {
        {"BoutonOK", 32, false},
        {"BoutonCancel", 32, false},
        {"BoutonWeb", 32, false},
        {"Bouton_Film", 32, false},
        {"Fond_ClassBouton_MasqueOn_30px", 32, false},
        {"Fond_ClassBouton_MasqueOff_30px", 32, false},
        {"IconeApplication", 128, true},  // its transparent corners come as a mask
    };
    const FolderItem resources(STROBELLE_RESOURCES_DIR);
    for (const ShippedPicture& shipped : pictures) {
        const Ref<Picture> picture = resources.Child(std::string(shipped.name) + ".png")->OpenAsPicture();
        ASSERT_FALSE(picture.IsNil()) << shipped.name;
        EXPECT_EQ(picture->Width(), shipped.size) << shipped.name;
        EXPECT_EQ(picture->Height(), shipped.size) << shipped.name;
        EXPECT_EQ(picture->HasMask(), shipped.hasMask) << shipped.name;
    }
}

// Black is opaque, white transparent: the on mask rounds the whole 32 x 32 look; the off mask,
// drawn one pixel up and to the left, rounds pixels 1..30 and leaves the outer ring transparent.
TEST(ShippedPictures, ButtonMasksRoundTheirLooks) {
    const FolderItem resources(STROBELLE_RESOURCES_DIR);
    const Ref<Picture> on = resources.Child("Fond_ClassBouton_MasqueOn_30px.png")->OpenAsPicture();
    const Ref<Picture> off = resources.Child("Fond_ClassBouton_MasqueOff_30px.png")->OpenAsPicture();
    ASSERT_FALSE(on.IsNil());
    ASSERT_FALSE(off.IsNil());
    const Color black = 0x000000u, white = 0xFFFFFFu;
    for (std::int32_t k : {0, 31}) {
        EXPECT_EQ(on->Pixel(k, 16), black);
        EXPECT_EQ(on->Pixel(16, k), black);
        EXPECT_EQ(on->Pixel(k, k), white);
        EXPECT_EQ(on->Pixel(k, 31 - k), white);
        EXPECT_EQ(off->Pixel(k, 16), white);
        EXPECT_EQ(off->Pixel(16, k), white);
    }
    for (std::int32_t k : {1, 30}) {
        EXPECT_EQ(off->Pixel(k, 16), black);
        EXPECT_EQ(off->Pixel(16, k), black);
        EXPECT_EQ(off->Pixel(k, k), white);
    }
    EXPECT_EQ(on->Pixel(16, 16), black);
    EXPECT_EQ(off->Pixel(16, 16), black);
}

}  // namespace
}  // namespace fw
