#pragma once

#include "TextControl.h"

#include "framework/base/Color.h"
#include "framework/base/Ref.h"
#include "framework/graphics/Picture.h"

#include <string>

namespace fw {

// A push button that shows an icon picture (its mask gives the transparency) and a caption.
//
// Events: "Open" ( ), "Action" ( ) when clicked.
class BevelButton : public TextControl {
public:
    BevelButton();

    Ref<Picture> Icon() const { return mIcon; }
    void SetIcon(const Ref<Picture>& picture);
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool HasBackColor() const noexcept { return mHasBackColor; }
    void SetHasBackColor(bool v);
    Color BackColor() const noexcept { return mBackColor; }
    void SetBackColor(Color c);

protected:
    virtual void OnAction() { RaiseEvent("Action"); }

    void ApplyTextStyle() override;
    const PropertySetters& Setters() const override;

private:
    friend class BevelButtonWidget;

    Ref<Picture> mIcon;
    bool mHasBackColor = false;
    Color mBackColor = 0x000000u;
};

}  // namespace fw
