/*
 * Tests the start-up window that the accessor in SetUp brings up. Each test checks one part: its
 * design values, the order and bounds of its controls, its two texts, the faces its three buttons
 * draw, what the OK click leads to, and what repeated web clicks do. TearDown drops the fixture's
 * reference and closes any start-up or main window by class name, so each test starts with neither
 * open. The scripted services record the pages the code asks to open and any launches, and the web
 * test reads both lists.
 */
#include "app/MenuBar1.h"
#include "app/NamedPictures.h"
#include "app/ProductInfo.h"
#include "app/windows/IntroductoryNotice.h"
#include "app/windows/Window1.h"
#include "app/windows/WindowMotDePasseAdministrateur.h"

#include "AppTestSupport.h"

#include "framework/graphics/Graphics.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using strobelle::test::Click;
using strobelle::test::CloseWindowOfClass;
using Startup = class strobelle::WindowMotDePasseAdministrateur;
using Main = class strobelle::Window1;

class StartupWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The accessor hands back the one shared start-up window; the first test checks that a
        // second call yields this same object.
        window = strobelle::WindowMotDePasseAdministrateur();
    }
    void TearDown() override {
        // Both classes are closed because after the OK test the main window is the one left open,
        // not the start-up window.
        window.Reset();
        CloseWindowOfClass(Startup::kClassName);
        CloseWindowOfClass(Main::kClassName);
    }

    // Kept for the whole test so that URL requests land in its urls list instead of reaching the
    // system.
    strobelle::test::ScriptedServicesWithResources services;
    strobelle::WindowMotDePasseAdministrateurRef window;
};

TEST_F(StartupWindow, appliesItsOwnListAndShowsItself) {
    strobelle::test::ExpectBuiltAndShown(*window, "QuorrelDastine", 621, 400, 0x202020u);
    EXPECT_TRUE(window->MenuBar().IsNil()) << "the start-up window has no menu bar of its own";
    // The == on references compares identity, so this proves the accessor did not build a new
    // window.
    EXPECT_TRUE(strobelle::WindowMotDePasseAdministrateur() == window) << "no second start-up window";
}

TEST_F(StartupWindow, placesItsFiveControlsInOrder) {
    // The buttons have opened by now and sized themselves from their 32-pixel faces: 30 x 30 off.
    strobelle::test::ExpectControlsInOrder(*window, {
        {"StaticText1", 20, 366, 470, 20},
        {"EditFieldMessageIntro", 20, 20, 574, 328},
        {"CanvasCadreSelectionOK", 564, 361, 30, 30},
        {"CanvasCadreSelectionCancel", 533, 361, 30, 30},
        {"CanvasCadreSelectionCancel1", 502, 361, 30, 30},
    });
}

TEST_F(StartupWindow, showsTheCreditLineAndTheNotice) {
    const fw::Ref<fw::StaticText> credit = window->StaticText1();
    EXPECT_EQ(credit->Text(), strobelle::CreditLine());
    // An rfind starting at position 0 that returns 0 means the text starts with this prefix.
    EXPECT_EQ(credit->Text().rfind("Developed by ", 0), 0u);
    EXPECT_EQ(credit->TextAlign(), 1);
    EXPECT_EQ(credit->TextColor(), 0xFFFFFFu);

    const fw::Ref<fw::TextArea> notice = window->EditFieldMessageIntro();
    EXPECT_EQ(notice->Text(), strobelle::IntroductoryNotice()) << "filled when the text area opened";
    EXPECT_EQ(notice->TextColor(), 0x000000u);
    EXPECT_EQ(notice->BackColor(), 0xFFFFFFu);
}

TEST_F(StartupWindow, buttonsShowTheirFacesWithoutMaskPicturesInTheirOffLook) {
    struct Face {
        fw::Ref<ClassBouton> button;
        fw::Ref<fw::Picture> face;
    };
    // Pairs each button with the named picture it should draw; the third button, despite its name,
    // carries the web face.
    const std::vector<Face> faces = {
        {window->CanvasCadreSelectionOK(), strobelle::BoutonOK()},
        {window->CanvasCadreSelectionCancel(), strobelle::BoutonCancel()},
        {window->CanvasCadreSelectionCancel1(), strobelle::BoutonWeb()},
    };
    for (const Face& f : faces) {
        const std::string name = f.button->Name();
        ASSERT_FALSE(f.face.IsNil()) << name;
        // Reference equality, so the button must hold the very picture the named accessor returns.
        EXPECT_TRUE(f.button->ImageFond == f.face) << name << ": the shared named picture, not a copy";
        EXPECT_TRUE(f.button->ImageFondMasqueOn.IsNil()) << name;
        EXPECT_TRUE(f.button->ImageFondMasqueOff.IsNil()) << name;
        // False is the off state, which is why the buttons measure 30 pixels rather than 32.
        EXPECT_FALSE(f.button->EtatBouton) << name;

        // Face pixel (i, j) shows at (i - 1, j - 1) on screen, as the face drawn onto a new (white)
        // picture gives it where the face has transparent parts of its own.
        const fw::Ref<fw::Picture> look = fw::NewPicture(f.face->Width(), f.face->Height());
        look->Graphics()->DrawPicture(f.face, -1, -1);
        // Renders the button widget as it is drawn on screen so its pixels can be compared.
        const QImage shown = f.button->Widget()->grab().toImage();
        ASSERT_EQ(shown.width(), 30) << name;
        ASSERT_EQ(shown.height(), 30) << name;
        // Samples every third pixel along both axes, 100 points per button, rather than all 900.
        for (int y = 0; y < 30; y += 3) {
            for (int x = 0; x < 30; x += 3) {
                // The grabbed pixel carries an alpha byte, so it is masked to the 24 colour bits
                // before comparing with the picture's pixel.
                EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFFu, look->Pixel(x, y)) << name << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(StartupWindow, okClosesItAndShowsTheMainWindowWithItsMenuBar) {
    Click(window->CanvasCadreSelectionOK()->Widget());
    // Runs deferred work so the start-up window's closing and the main window's opening have both
    // happened before the checks.
    strobelle::test::FlushDeferred();

    EXPECT_FALSE(window->IsOpen());
    // With the start-up window closed, no implicit instance of its class remains registered.
    EXPECT_TRUE(fw::_GetImplicitWindow(Startup::kClassName).IsNil());
    // The main window is found through the implicit window registry by class name and cast to its
    // own class.
    const strobelle::Window1Ref mainWindow = fw::RefCast<Main>(fw::_GetImplicitWindow(Main::kClassName));
    ASSERT_FALSE(mainWindow.IsNil());
    strobelle::test::ExpectBuiltAndShown(*mainWindow, "Strobelle 1.0", 440, 615, 0x333333u);
    EXPECT_TRUE(mainWindow->MenuBar() == strobelle::MenuBar1()) << "the one menu bar, not a second one";
    EXPECT_EQ(mainWindow->FileOpen()->Text(), "Open");
    EXPECT_FALSE(mainWindow->FileQuit().IsNil());
    EXPECT_FALSE(mainWindow->AppleAboutApplication().IsNil());
    EXPECT_TRUE(strobelle::Window1() == mainWindow);
}

TEST_F(StartupWindow, eachWebClickOpensTheProductPageAndTogglesTheLook) {
    const fw::Ref<ClassBouton> web = window->CanvasCadreSelectionCancel1();
    struct Step {
        bool on;
        int size;
    };
    // After each click: on at 32 pixels, then off at 30, then on again, so every click flips the
    // state and the size follows it.
    const std::vector<Step> steps = {{true, 32}, {false, 30}, {true, 32}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Click(web->Widget());
        // Each click adds exactly one request, so the count after click i + 1 is i + 1.
        EXPECT_EQ(services->urls.size(), i + 1);
        EXPECT_EQ(services->urls.back(), strobelle::kProductWebPage);
        EXPECT_EQ(web->EtatBouton, steps[i].on) << "click " << i + 1;
        EXPECT_EQ(web->Width(), steps[i].size) << "click " << i + 1;
        EXPECT_EQ(web->Height(), steps[i].size) << "click " << i + 1;
        // Left and top stay fixed, so the growth from 30 to 32 extends only right and down.
        EXPECT_EQ(web->Left(), 502);
        EXPECT_EQ(web->Top(), 361);
    }
    EXPECT_TRUE(window->IsOpen());
    // The web clicks open a page only; they neither close the window nor launch anything.
    EXPECT_TRUE(services->launches.empty());
}

}  // namespace
