/*
 * Tests how a picture is created and sized, how its mask is made and shared, and how its one
 * Graphics surface draws, checked by reading pixels back as character rows through PixelText. A
 * mask is fetched from its picture and then behaves as a picture of its own, while Graphics keeps
 * pen state between calls and tells an observer of each drawing call.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PixelBuffer.h"
#include "PixelText.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace {

using fw::test::PixelText;
using Rows = std::vector<std::string>;

// A third argument of 32 is accepted here, while 24 is refused in the size test below.
TEST(Picture, newPictureIsWhiteWithoutMaskAt72Dpi) {
    auto picture = fw::NewPicture(3, 2, 32);
    EXPECT_EQ(picture->Width(), 3);
    EXPECT_EQ(picture->Height(), 2);
    EXPECT_EQ(PixelText(*picture), (Rows{"...", "..."}));
    EXPECT_FALSE(picture->HasMask());
    // Mask(false) only looks: with no mask yet it gives a nil reference instead of making one.
    EXPECT_TRUE(picture->Mask(false).IsNil());
    EXPECT_EQ(picture->HorizontalResolution(), 72);
    EXPECT_EQ(picture->VerticalResolution(), 72);
}

TEST(Picture, maskIsMadeBlackOnFirstRequestAndStaysTheSame) {
    auto picture = fw::NewPicture(2, 2);
    auto mask = picture->Mask(true);
    ASSERT_FALSE(mask.IsNil());
    EXPECT_EQ(PixelText(*mask), (Rows{"##", "##"}));
    mask->SetPixel(0, 0, 0xFFFFFFu);
    // Asking again, with or without creation, gives the same mask, and the white pixel set through
    // it is read back below.
    EXPECT_TRUE(picture->Mask(true) == mask);
    EXPECT_TRUE(picture->Mask(false) == mask);
    EXPECT_EQ(PixelText(*picture->Mask()), (Rows{".#", "##"}));
    // The mask is a picture of its own: it can be drawn on, and has no mask until asked.
    auto g = mask->Graphics();
    g->SetForeColor(0xFFFFFFu);
    // Covers x 0 and 1 on row 1, so the lower row of the mask turns white.
    g->FillRect(0, 1, 2, 1);
    EXPECT_EQ(PixelText(*picture->Mask()), (Rows{".#", ".."}));
    EXPECT_FALSE(mask->HasMask());
}

TEST(Picture, refusesBadSizesBeforeAllocating) {
    EXPECT_THROW(fw::NewPicture(-1, 5), std::invalid_argument);
    EXPECT_THROW(fw::NewPicture(5, -1), std::invalid_argument);
    EXPECT_THROW(fw::NewPicture(INT32_MAX, INT32_MAX), std::length_error);
    // 32768 × 16384 is 2^29 pixels, 2^31 bytes at four bytes a pixel; this size is expected to be
    // refused too.
    EXPECT_THROW(fw::NewPicture(1 << 15, 1 << 14), std::length_error);
    EXPECT_THROW(fw::NewPicture(4, 4, 24), std::invalid_argument);
    auto empty = fw::NewPicture(0, 7);
    EXPECT_EQ(empty->Width(), 0);
    // Drawing on an empty picture is clipped away entirely.
    EXPECT_NO_THROW(empty->Graphics()->FillRect(0, 0, 10, 10));
    EXPECT_NO_THROW(empty->Graphics()->DrawLine(0, 0, 10, 10));
}

TEST(PixelBuffer, refusesACountWhoseByteSizeWouldWrapAround) {
    // Four bytes a pixel: this count times four wraps around to a few bytes.
    constexpr std::size_t kWrapping = SIZE_MAX / 4 + 2;
    // With a 64-bit size_t this count is 2^62 + 1, and times four it gives 2^64 + 4, which wraps
    // to 4 bytes.
    EXPECT_THROW(fw::PixelBuffer(kWrapping, 0u), std::length_error);
    EXPECT_THROW(fw::PixelBuffer(SIZE_MAX, 0u), std::length_error);
}

TEST(Graphics, isOneSurfaceWhosePenAndTextSizePersist) {
    auto picture = fw::NewPicture(4, 1);
    picture->Graphics()->SetForeColor(0xFF0000u);
    picture->Graphics()->SetTextSize(30);
    EXPECT_TRUE(picture->Graphics() == picture->Graphics());
    EXPECT_EQ(picture->Graphics()->ForeColor(), 0xFF0000u);
    EXPECT_EQ(picture->Graphics()->TextSize(), 30);
    picture->Graphics()->FillRect(1, 0, 2, 1);
    EXPECT_EQ(PixelText(*picture), (Rows{".rr."}));
    EXPECT_EQ(picture->Graphics()->Width(), 4);
    EXPECT_EQ(picture->Graphics()->Height(), 1);
}

TEST(Graphics, drawingOnAGonePictureRaisesNilObjectException) {
    // The picture from NewPicture is dropped at the end of this statement, leaving only g, so each
    // later use throws.
    auto g = fw::NewPicture(2, 2)->Graphics();
    EXPECT_THROW(g->FillRect(0, 0, 1, 1), fw::NilObjectException);
    EXPECT_THROW(g->DrawLine(0, 0, 1, 1), fw::NilObjectException);
    EXPECT_THROW(g->Width(), fw::NilObjectException);
}

TEST(Graphics, observerHearsOfEveryOperation) {
    auto picture = fw::NewPicture(4, 4);
    auto g = picture->Graphics();
    int calls = 0;
    g->SetDrawObserver([&] { ++calls; });
    g->FillRect(0, 0, 1, 1);
    g->DrawRect(0, 0, 0, 0);
    g->DrawLine(0, 0, 3, 3);
    g->DrawPicture(fw::NewPicture(1, 1), 0, 0);
    g->DrawPicture(nullptr, 0, 0);
    // Five calls, five notices: the zero-sized rectangle and the null picture are counted as well.
    EXPECT_EQ(calls, 5);
}

}  // namespace
