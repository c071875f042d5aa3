#include "TestWindows.h"

#include "framework/ui/PropertyList.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A target that records every entry it receives, in order, with the kind it arrived as.
class Recorder : public fw::PropertyTarget {
public:
    std::vector<std::string> seen;
    bool b = false;
    std::int32_t i = 0;
    fw::Color c = 0;
    std::string s = "unset";

    void SetB(bool v) { b = v, seen.push_back("B"); }
    void SetI(std::int32_t v) { i = v, seen.push_back("I"); }
    void SetC(fw::Color v) { c = v, seen.push_back("C"); }
    void SetS(const std::string& v) { s = v, seen.push_back("S"); }

protected:
    const fw::PropertySetters& Setters() const override {
        static const fw::PropertySetters setters = [] {
            fw::PropertySetters t;
            t.Add("B", &Recorder::SetB).Add("I", &Recorder::SetI).Add("C", &Recorder::SetC).Add("S", &Recorder::SetS);
            t.Ignore<bool>("Locked").Ignore("Anything");
            return t;
        }();
        return setters;
    }
};

TEST(PropertyList, appliesEveryKindInListOrder) {
    Recorder r;
    fw::_SetProperties(r, {{"S", "first"}, {"I", std::int32_t{-2147483647 - 1}}, {"C", fw::PropColor{0x123456}},
                           {"B", true}, {"S", ""}, {"I", std::int32_t{7}}});
    EXPECT_EQ(r.seen, (std::vector<std::string>{"S", "I", "C", "B", "S", "I"}));
    EXPECT_TRUE(r.b);
    EXPECT_EQ(r.i, 7);  // the later entry wins
    EXPECT_EQ(r.c, 0x123456u);
    EXPECT_EQ(r.s, "");  // a string of byte count 0 is the empty string
}

TEST(PropertyList, refusesUnknownNamesAndWrongKinds) {
    struct Case {
        const char* name;
        fw::PropertyValue value;
    };
    const Case cases[] = {
        {"Nope", true},
        {"B", std::int32_t{1}},         // an integer is not a boolean
        {"I", fw::PropColor{1}},        // a colour is not an integer
        {"C", std::int32_t{0xFF0000}},  // a plain integer is not a colour
        {"S", false},
        {"Locked", "text"},  // an ignored property still has its type
    };
    for (const Case& c : cases) {
        Recorder r;
        EXPECT_THROW(r.SetProperty(c.name, c.value), std::invalid_argument) << c.name;
        EXPECT_TRUE(r.seen.empty()) << c.name;
    }
    Recorder r;
    EXPECT_NO_THROW(r.SetProperty("Locked", true));
    EXPECT_NO_THROW(r.SetProperty("Anything", fw::PropColor{3}));
}

TEST(PropertyList, controlClassesOfTheProgramSetTheirOwnFieldsByName) {
    const fw::Ref<fwtest::Probe> probe = fw::New<fwtest::Probe>();
    fw::_SetProperties(*probe, {{"Left", std::int32_t{5}}, {"Flag", true}, {"Count", std::int32_t{9}},
                                {"Tint", fw::PropColor{0xABCDEF}}, {"Label", "x"}, {"Width", std::int32_t{-43}},
                                {"InitialParent", "Rectangle1"}, {"LockRight", true}, {"Index", std::int32_t{-1}}});
    EXPECT_EQ(probe->Left(), 5);
    EXPECT_EQ(probe->Width(), -43);  // kept as given
    EXPECT_TRUE(probe->Flag);
    EXPECT_EQ(probe->Count, 9);
    EXPECT_EQ(probe->Tint, 0xABCDEFu);
    EXPECT_EQ(probe->Label, "x");
    EXPECT_EQ(probe->InitialParent(), "Rectangle1");
}

}  // namespace
