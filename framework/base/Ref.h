#pragma once

#include "NilObjectException.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace fw {

// A counted reference to an object, or nil. Dereferencing nil raises NilObjectException,
// so every use of a reference is tested before it touches the object.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    explicit Ref(std::shared_ptr<T> p) noexcept : mPtr(std::move(p)) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept : mPtr(other.Shared()) {}

    T& operator*() const { return Get(); }
    T* operator->() const { return &Get(); }

    T& Get() const {
        if (!mPtr) throw NilObjectException();
        return *mPtr;
    }

    T* RawPointer() const noexcept { return mPtr.get(); }
    const std::shared_ptr<T>& Shared() const noexcept { return mPtr; }
    bool IsNil() const noexcept { return mPtr == nullptr; }
    explicit operator bool() const noexcept { return mPtr != nullptr; }
    void Reset() noexcept { mPtr.reset(); }

    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return static_cast<const void*>(mPtr.get()) == static_cast<const void*>(other.RawPointer());
    }
    bool operator==(std::nullptr_t) const noexcept { return mPtr == nullptr; }

private:
    std::shared_ptr<T> mPtr;
};

// Makes a new object and the first reference to it.
template <class T, class... Args>
Ref<T> New(Args&&... args) {
    return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// The same object seen as another class, or nil when it is not of that class.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) noexcept {
    return Ref<T>(std::dynamic_pointer_cast<T>(r.Shared()));
}

// A reference to an object that is already owned by a Ref (through enable_shared_from_this).
template <class T>
Ref<T> RefTo(T& object) {
    return Ref<T>(std::static_pointer_cast<T>(object.shared_from_this()));
}

}  // namespace fw
