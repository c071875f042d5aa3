/*
 * Checks fw::Ref. A default Ref is nil and throws NilObjectException on -> or *. Refs converted
 * from derived to base share one object and compare equal, and RefCast yields nil when the object
 * is not of the target class.
 */
#include "framework/base/Ref.h"

#include <gtest/gtest.h>

namespace {

struct Base {
    virtual ~Base() = default;
    int value = 1;
};
struct Derived : Base {};

TEST(Ref, nilRaisesOnUse) {
    fw::Ref<Base> nil;
    EXPECT_TRUE(nil.IsNil());
    EXPECT_THROW((void)nil->value, fw::NilObjectException);
    EXPECT_THROW((void)*nil, fw::NilObjectException);
}

TEST(Ref, sharesTheObjectAndCastsBetweenClasses) {
    fw::Ref<Derived> d = fw::New<Derived>();
    fw::Ref<Base> b = d;
    b->value = 5;
    EXPECT_EQ(d->value, 5);
    EXPECT_TRUE(b == d);
    EXPECT_FALSE(fw::RefCast<Derived>(b).IsNil());
    fw::Ref<Base> plain = fw::New<Base>();
    EXPECT_TRUE(fw::RefCast<Derived>(plain).IsNil());
}

}  // namespace
