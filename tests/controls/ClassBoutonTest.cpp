/*
 * Tests ClassBouton inside a BoutonWindow. The fixture builds the window with an onOpen handler
 * that assigns a generated face and round masks, then compares size, position, backdrop pixels and
 * mask against those pictures. The off look is a 30 x 30 control at (20, 30) whose 32 x 32
 * backdrop shows the face shifted one pixel up and left. The on look is 32 x 32 and unshifted,
 * with the on mask. A press switches the look before the window's handler sees it, and a nil face
 * throws before any state changes.
 */
#include "TestWindows.h"

#include "framework/base/NilObjectException.h"
#include "framework/system/ScriptedSystemServices.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testwin::At;
using testwin::BoutonWindow;
using testwin::Grab;

// In mask pictures black is opaque and white transparent.
constexpr fw::Color kBlack = 0x000000;
constexpr fw::Color kWhite = 0xFFFFFF;

// A 32 x 32 face whose every pixel tells where it came from.
fw::Color FaceColour(std::int32_t i, std::int32_t j) { return fw::RGB(i * 8, j * 8, 100); }

// Pixel (i, j) gets RGB(i * 8, j * 8, 100); for i, j up to 31 the channels stay at most 248, so
// every pixel is distinct and a match shows which source pixel landed where.
fw::Ref<fw::Picture> MakeFace(std::int32_t size = 32) {
    fw::Ref<fw::Picture> face = fw::NewPicture(size, size, 32);
    for (std::int32_t j = 0; j < size; ++j) {
        for (std::int32_t i = 0; i < size; ++i) face->SetPixel(i, j, FaceColour(i, j));
    }
    return face;
}

// A mask picture: black (opaque) inside a disc of radius r around the centre, white outside.
fw::Ref<fw::Picture> MakeRoundMask(std::int32_t size, double r) {
    fw::Ref<fw::Picture> mask = fw::NewPicture(size, size, 32);
    // For size 32, c is 15.5, so the disc is centred between the four middle pixels; e.g. (15, 15)
    // gives 0.25 + 0.25 = 0.5, inside any radius here.
    const double c = (size - 1) / 2.0;
    for (std::int32_t j = 0; j < size; ++j) {
        for (std::int32_t i = 0; i < size; ++i) {
            mask->SetPixel(i, j, (i - c) * (i - c) + (j - c) * (j - c) <= r * r ? kBlack : kWhite);
        }
    }
    return mask;
}

class ClassBoutonTest : public ::testing::Test {
protected:
    // onOpen is stored before Construct, which opens the window and runs the handler; the returned
    // reference belongs to window and lives as long as it does.
    ClassBouton& Build(std::function<void(ClassBouton&)> onOpen) {
        window = fw::New<BoutonWindow>();
        window->onOpen = std::move(onOpen);
        fw::Window::Construct(window);
        return window->Bouton1();
    }
    // Assigns the pictures as the main window does: off mask, on mask, then the face.
    std::function<void(ClassBouton&)> Assign() {
        return [this](ClassBouton& me) {
            me.ImageFondMasqueOff = maskOff;
            me.ImageFondMasqueOn = maskOn;
            me.ImageFond = face;
        };
    }
    std::size_t Count(const std::string& event) const {
        return static_cast<std::size_t>(std::count(window->events.begin(), window->events.end(), event));
    }
    // Also covers the nil-face test, which keeps window even though Construct threw.
    void TearDown() override {
        if (window) window->Close();
    }

    fw::system::ScopedScriptedServices services;
    fw::Ref<fw::Picture> face = MakeFace();
    // Radius 15 for on and 12 for off, so the two looks carry different masks.
    fw::Ref<fw::Picture> maskOn = MakeRoundMask(32, 15.0);
    fw::Ref<fw::Picture> maskOff = MakeRoundMask(32, 12.0);
    fw::Ref<BoutonWindow> window;
};

// The off look: face pixel (i, j) at (i - 1, j - 1), mask likewise, in a control 2 px smaller.
void ExpectOffLook(const ClassBouton& b, const fw::Ref<fw::Picture>& face, const fw::Ref<fw::Picture>& maskOff) {
    EXPECT_FALSE(b.EtatBouton);
    EXPECT_EQ(b.Width(), 30);
    EXPECT_EQ(b.Height(), 30);
    EXPECT_EQ(b.Left(), 20);
    EXPECT_EQ(b.Top(), 30);
    const fw::Ref<fw::Picture> look = b.Backdrop();
    ASSERT_FALSE(look.IsNil());
    // The backdrop keeps the face's 32 pixels, so with the one-pixel shift the loops stop at 31,
    // where x + 1 reaches the face's last column.
    ASSERT_EQ(look->Width(), 32);  // the face's size, not the control's
    ASSERT_EQ(look->Height(), 32);
    for (std::int32_t y = 0; y < 31; ++y) {
        for (std::int32_t x = 0; x < 31; ++x) {
            ASSERT_EQ(look->Pixel(x, y), face->Pixel(x + 1, y + 1)) << x << "," << y;
            ASSERT_EQ(look->Mask(false)->Pixel(x, y), maskOff->Pixel(x + 1, y + 1)) << "mask " << x << "," << y;
        }
    }
}

void ExpectOnLook(const ClassBouton& b, const fw::Ref<fw::Picture>& face, const fw::Ref<fw::Picture>& maskOn) {
    EXPECT_TRUE(b.EtatBouton);
    EXPECT_EQ(b.Width(), 32);
    EXPECT_EQ(b.Height(), 32);
    EXPECT_EQ(b.Left(), 20);
    EXPECT_EQ(b.Top(), 30);
    const fw::Ref<fw::Picture> look = b.Backdrop();
    ASSERT_FALSE(look.IsNil());
    for (std::int32_t y = 0; y < 32; ++y) {
        for (std::int32_t x = 0; x < 32; ++x) {
            ASSERT_EQ(look->Pixel(x, y), face->Pixel(x, y)) << x << "," << y;
            ASSERT_EQ(look->Mask(false)->Pixel(x, y), maskOn->Pixel(x, y)) << "mask " << x << "," << y;
        }
    }
}

TEST_F(ClassBoutonTest, OpensInTheOffLookAfterTheWindowAssignsThePictures) {
    ClassBouton& b = Build(Assign());
    EXPECT_EQ(window->events, std::vector<std::string>{"Bouton1.Open_Individuel"});
    ExpectOffLook(b, face, maskOff);
    // On screen: the face through the off mask, the window's colour outside it.
    const QImage shown = Grab(b);
    ASSERT_EQ(shown.width(), 30);
    EXPECT_EQ(At(shown, 14, 14), face->Pixel(15, 15));
    // Control (0, 0) shows face pixel (1, 1), at squared distance 2 * 14.5² = 420.5 from the
    // centre, beyond 12² = 144, so it is masked out.
    EXPECT_EQ(At(shown, 0, 0), testwin::kWindowBack);
}

TEST_F(ClassBoutonTest, EachPressSwitchesTheLookThenReportsAndNothingFollows) {
    ClassBouton& b = Build(Assign());
    std::vector<bool> stateAtReport;
    window->onPress = [&](ClassBouton& me) { stateAtReport.push_back(me.EtatBouton); };

    QWidget* w = b.Widget();
    // The move with the button held would be a drag; the count below shows none was delivered
    // because the press returned false.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QTest::mouseMove(w, QPoint(18, 18));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(18, 18));
    ExpectOnLook(b, face, maskOn);
    const QImage pressed = Grab(b);
    ASSERT_EQ(pressed.width(), 32);
    // The same face pixel sat at (14, 14) in the off look.
    EXPECT_EQ(At(pressed, 15, 15), face->Pixel(15, 15));  // one pixel right and down of the off look

    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    ExpectOffLook(b, face, maskOff);

    // Each report sees the already switched state: true after the first press, false after the
    // second.
    EXPECT_EQ(stateAtReport, (std::vector<bool>{true, false}));
    EXPECT_EQ(Count("Bouton1.MouseDown_Individuel"), 2u);
    EXPECT_EQ(Count("Bouton1.MouseDrag"), 0u);  // the press returned false
    EXPECT_EQ(Count("Bouton1.MouseUp"), 0u);
    EXPECT_FALSE(b.Event_MouseDown(0, 0));
}

TEST_F(ClassBoutonTest, AWindowCanSpringItBackAndDrawTheOffLookAgain) {
    ClassBouton& b = Build(Assign());
    // The press switches to on, then this handler draws the off look, so the button ends off.
    window->onPress = [](ClassBouton& me) { me.DessinBoutonOff(); };
    b.Event_MouseDown(3, 3);
    ExpectOffLook(b, face, maskOff);
    const fw::Ref<fw::Picture> first = b.Backdrop();
    // Each call rebuilds the backdrop even when the look is unchanged, which the identity check
    // below relies on.
    b.DessinBoutonOff();  // already off: the same look again, a new picture
    ExpectOffLook(b, face, maskOff);
    EXPECT_FALSE(b.Backdrop() == first);
    b.DessinBoutonOn();
    ExpectOnLook(b, face, maskOn);
}

TEST_F(ClassBoutonTest, FacesShowWholeWithoutMaskPictures) {
    ClassBouton& b = Build([this](ClassBouton& me) { me.ImageFond = face; });
    for (bool on : {false, true}) {
        if (on) b.DessinBoutonOn();
        // With no mask pictures the mask is fully black, so the whole face shows; at (0, 0) the
        // off look shows face (1, 1) and the on look face (0, 0).
        const fw::Ref<fw::Picture> mask = b.Backdrop()->Mask(false);
        ASSERT_FALSE(mask.IsNil());
        for (std::int32_t y = 0; y < 32; ++y) {
            for (std::int32_t x = 0; x < 32; ++x) ASSERT_EQ(mask->Pixel(x, y), kBlack) << x << "," << y;
        }
        const QImage shown = Grab(b);
        EXPECT_EQ(At(shown, 0, 0), on ? face->Pixel(0, 0) : face->Pixel(1, 1));
    }
}

TEST_F(ClassBoutonTest, AMaskPictureSmallerThanTheFaceLeavesTheRestOpaque) {
    // The mask covers only the top-left 16 x 16; (16, 15) and (31, 31) fall outside it and stay
    // opaque.
    const fw::Ref<fw::Picture> small = fw::NewPicture(16, 16, 32);  // white: transparent
    ClassBouton& b = Build([&](ClassBouton& me) {
        me.ImageFond = face;
        me.ImageFondMasqueOn = small;
    });
    b.DessinBoutonOn();
    const fw::Ref<fw::Picture> mask = b.Backdrop()->Mask(false);
    EXPECT_EQ(mask->Pixel(15, 15), kWhite);
    EXPECT_EQ(mask->Pixel(16, 15), kBlack);
    EXPECT_EQ(mask->Pixel(31, 31), kBlack);
}

TEST_F(ClassBoutonTest, ANilFaceRaisesBeforeAnythingChanges) {
    // At opening: the window's handler has run, then the look fails.
    window = fw::New<BoutonWindow>();
    EXPECT_THROW(fw::Window::Construct(window), fw::NilObjectException);
    ClassBouton& b = window->Bouton1();
    EXPECT_EQ(window->events, std::vector<std::string>{"Bouton1.Open_Individuel"});
    // The look failed, so the control keeps its 40 x 40 size, has no backdrop, and stays off.
    EXPECT_EQ(b.Width(), 40);
    EXPECT_EQ(b.Height(), 40);
    EXPECT_TRUE(b.Backdrop().IsNil());
    EXPECT_FALSE(b.EtatBouton);

    // On a button showing its off look, both looks fail and leave it as it was.
    b.ImageFond = face;
    // Draws a valid off look first, so there is a backdrop to compare after the failures.
    b.DessinBoutonOff();
    const fw::Ref<fw::Picture> shown = b.Backdrop();
    b.ImageFond = nullptr;
    EXPECT_THROW(b.DessinBoutonOn(), fw::NilObjectException);
    // The press fails before switching state or reaching the window, so no MouseDown_Individuel is
    // recorded.
    EXPECT_THROW(b.Event_MouseDown(1, 1), fw::NilObjectException);
    EXPECT_FALSE(b.EtatBouton);
    EXPECT_EQ(b.Width(), 30);
    EXPECT_TRUE(b.Backdrop() == shown);
    EXPECT_EQ(std::count(window->events.begin(), window->events.end(), "Bouton1.MouseDown_Individuel"), 0);
}

}  // namespace
