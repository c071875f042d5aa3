#pragma once

#include "Control.h"

#include "framework/base/Color.h"

#include <cstdint>

namespace fw {

// A filled rectangle with a border: BorderWidth pixels along the top and left edges in
// TopLeftColor and along the bottom and right edges in BottomRightColor. It only draws itself:
// controls that name it as their InitialParent stay children of the window, above it.
class Rectangle : public Control {
public:
    Rectangle();

    Color FillColor() const noexcept { return mFillColor; }
    void SetFillColor(Color c);
    std::int32_t BorderWidth() const noexcept { return mBorderWidth; }
    void SetBorderWidth(std::int32_t w);
    Color TopLeftColor() const noexcept { return mTopLeftColor; }
    void SetTopLeftColor(Color c);
    Color BottomRightColor() const noexcept { return mBottomRightColor; }
    void SetBottomRightColor(Color c);

protected:
    const PropertySetters& Setters() const override;

private:
    friend class RectangleWidget;
    template <class T>
    void Change(T& field, T value);

    Color mFillColor = 0xFFFFFFu;
    std::int32_t mBorderWidth = 1;
    Color mTopLeftColor = 0x000000u;
    Color mBottomRightColor = 0x000000u;
};

}  // namespace fw
