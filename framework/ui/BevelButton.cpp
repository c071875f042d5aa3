/*
 * Backs the button with a QToolButton subclass that forwards clicks to the control's Action event.
 * Icon and caption go straight onto that widget, and the caption also chooses between icon-only
 * and text-under-icon layout. The back colour is laid over the text style each time that style is
 * applied. The property table adds the button's own setters on top of the text control's.
 */
#include "BevelButton.h"

#include "ControlWidget.h"
#include "PictureImage.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

namespace fw {

class BevelButtonWidget : public QToolButton, public ControlLink {
public:
    explicit BevelButtonWidget(BevelButton* owner) : ControlLink(owner) {
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The lambda runs on each clicked signal and calls OnAction on the owning BevelButton.
        ConnectToControl<BevelButton>(this, &QToolButton::clicked, [](BevelButton& button) { button.OnAction(); });
    }
};

namespace {

// The static_cast holds because the constructor always gives TextControl a BevelButtonWidget.
QToolButton* Button(const BevelButton& button) { return static_cast<QToolButton*>(button.Widget()); }

}  // namespace

BevelButton::BevelButton() : TextControl(new BevelButtonWidget(this)) { DeclareEvent<void()>("Action"); }

void BevelButton::SetIcon(const Ref<Picture>& picture) {
    mIcon = picture;
    QToolButton* button = Button(*this);
    // A null picture clears the icon and leaves the last icon size as it was.
    if (!picture) {
        button->setIcon(QIcon());
        return;
    }
    button->setIcon(QIcon(QPixmap::fromImage(PictureImage(picture))));
    // The icon is shown at the picture's own size rather than Qt's default.
    button->setIconSize(QSize(picture->Width(), picture->Height()));
}

std::string BevelButton::Caption() const { return Button(*this)->text().toStdString(); }

void BevelButton::SetCaption(const std::string& caption) {
    QToolButton* button = Button(*this);
    button->setText(QString::fromStdString(caption));
    // An empty caption switches back to icon-only, so no empty text space sits under the icon.
    button->setToolButtonStyle(caption.empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
}

void BevelButton::SetHasBackColor(bool v) {
    mHasBackColor = v;
    ApplyTextStyle();
}

void BevelButton::SetBackColor(Color c) {
    mBackColor = c;
    ApplyTextStyle();
}

void BevelButton::ApplyTextStyle() {
    TextControl::ApplyTextStyle();
    // Applied after the base style so the button colour is not overwritten by it; with no back
    // colour the base style stands alone.
    if (mHasBackColor) SetWidgetColor(QPalette::Button, mBackColor);
}

const PropertySetters& BevelButton::Setters() const {
    // Built once on first call and shared by every BevelButton; names not found here fall back to
    // the text control's setters.
    static const PropertySetters setters = [] {
        PropertySetters s(&TextControlSetters());
        s.Add("Caption", &BevelButton::SetCaption)
            .Add("HasBackColor", &BevelButton::SetHasBackColor)
            .Add("BackColor", &BevelButton::SetBackColor)
            .Ignore<std::int32_t>("CaptionAlign")
            .Ignore<std::int32_t>("CaptionPlacement")
            .Ignore<std::int32_t>("CaptionDelta")
            .Ignore<std::int32_t>("IconAlign")
            .Ignore<std::int32_t>("IconDX")
            .Ignore<std::int32_t>("IconDY")
            .Ignore<std::int32_t>("Bevel")
            .Ignore<std::int32_t>("HasMenu")
            .Ignore<std::int32_t>("MenuValue")
            .Ignore<std::int32_t>("ButtonType")
            .Ignore<bool>("Value")
            .Add("AcceptFocus", &BevelButton::SetAcceptFocus);
        return s;
    }();
    return setters;
}

}  // namespace fw
