#include "app/NamedPictures.h"

#include "framework/system/ScriptedSystemServices.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using NamedPicture = fw::Ref<fw::Picture> (*)();

struct Named {
    NamedPicture function;
    std::string name;
    int size;  // the shipped picture is size x size pixels
};

const std::vector<Named>& AllSeven() {
    static const std::vector<Named> all = {
        {strobelle::BoutonWeb, "BoutonWeb", 32},
        {strobelle::Bouton_Film, "Bouton_Film", 32},
        {strobelle::BoutonCancel, "BoutonCancel", 32},
        {strobelle::BoutonOK, "BoutonOK", 32},
        {strobelle::IconeApplication, "IconeApplication", 128},
        {strobelle::Fond_ClassBouton_MasqueOff_30px, "Fond_ClassBouton_MasqueOff_30px", 32},
        {strobelle::Fond_ClassBouton_MasqueOn_30px, "Fond_ClassBouton_MasqueOn_30px", 32},
    };
    return all;
}

// A bundle of our own: <root>/bin/strobelle as the executable, so <root>/Resources is the
// resources folder; it starts empty.
class TestBundle {
public:
    TestBundle() : mRoot(fs::temp_directory_path() / ("strobelle-pictures-" + std::to_string(::getpid()))) {
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "bin");
        fs::create_directories(Resources());
        mServices->executablePath = (mRoot / "bin" / "strobelle").string();
    }
    ~TestBundle() { fs::remove_all(mRoot); }
    TestBundle(const TestBundle&) = delete;
    TestBundle& operator=(const TestBundle&) = delete;

    fs::path Resources() const { return mRoot / "Resources"; }
    // Puts the shipped picture `from` into the bundle under the file name of `to`.
    void Ship(const std::string& from, const std::string& to) const {
        fs::copy_file(fs::path(STROBELLE_TEST_EXECUTABLE).parent_path().parent_path() / "Resources" / (from + ".png"),
                      Resources() / (to + ".png"), fs::copy_options::overwrite_existing);
    }

private:
    fs::path mRoot;
    fw::system::ScopedScriptedServices mServices;
};

// One process, one pass: a named picture keeps what it loaded for the rest of the process.
TEST(NamedPictures, loadTheirOwnFileOnceItIsThereAndKeepItForTheProcess) {
    TestBundle bundle;

    // No file yet: nothing, and the next call tries again.
    for (const Named& n : AllSeven()) {
        EXPECT_TRUE(n.function().IsNil()) << n.name;
        EXPECT_TRUE(n.function().IsNil()) << n.name;
    }

    // Each file is read under its function's name with ".png" appended, in the same case.
    bundle.Ship("BoutonOK", "boutonok");
    EXPECT_TRUE(strobelle::BoutonOK().IsNil()) << "the file name's case matters";

    std::vector<fw::Ref<fw::Picture>> first;
    for (const Named& n : AllSeven()) {
        bundle.Ship(n.name, n.name);
        const fw::Ref<fw::Picture> pic = n.function();
        ASSERT_FALSE(pic.IsNil()) << n.name;
        EXPECT_EQ(pic->Width(), n.size) << n.name;
        EXPECT_EQ(pic->Height(), n.size) << n.name;
        first.push_back(pic);
    }

    // Files replaced by another picture, then removed: every call still gives the picture first
    // read, the same object, so the file is read once.
    for (const Named& n : AllSeven()) bundle.Ship("IconeApplication", n.name);
    for (std::size_t i = 0; i < AllSeven().size(); ++i) {
        EXPECT_TRUE(AllSeven()[i].function() == first[i]) << AllSeven()[i].name;
    }
    fs::remove_all(bundle.Resources());
    for (std::size_t i = 0; i < AllSeven().size(); ++i) {
        EXPECT_TRUE(AllSeven()[i].function() == first[i]) << AllSeven()[i].name;
    }
}

}  // namespace
