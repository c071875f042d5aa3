/*
 * Draws a filled, bordered rectangle control. The Rectangle object holds the four drawing
 * properties, and its RectangleWidget reads them back through the control link each time it
 * paints. Each setter stores its value and asks the widget to repaint through Change. Setters
 * builds on ControlSetters, so a property list can also set these four by name.
 */
#include "Rectangle.h"

#include "ControlWidget.h"
#include "PictureImage.h"

#include <QPainter>

#include <algorithm>

namespace fw {

class RectangleWidget : public QWidget, public ControlLink {
public:
    // The paint below fills every pixel with the fill colour first, so Qt need not erase the
    // background before each paint.
    explicit RectangleWidget(Rectangle* owner) : ControlLink(owner) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto* rect = static_cast<const Rectangle*>(LinkedControl());
        if (rect == nullptr) return;
        QPainter painter(this);
        const int w = width();
        const int h = height();
        painter.fillRect(0, 0, w, h, ToQColor(rect->mFillColor));
        // The border is limited to the smaller side. For example, a 40x10 widget with BorderWidth
        // 25 gets b = 10, so the border covers its whole height. A negative width gives 0 and no
        // border.
        const int b = std::clamp(rect->mBorderWidth, 0, std::min(w, h));
        if (b == 0) return;
        painter.fillRect(0, 0, w, b, ToQColor(rect->mTopLeftColor));
        painter.fillRect(0, 0, b, h, ToQColor(rect->mTopLeftColor));
        // Bottom and right are drawn last, so the overlapping top-right and bottom-left corners
        // take BottomRightColor.
        painter.fillRect(0, h - b, w, b, ToQColor(rect->mBottomRightColor));
        painter.fillRect(w - b, 0, b, h, ToQColor(rect->mBottomRightColor));
    }
};

Rectangle::Rectangle() : Control(new RectangleWidget(this)) {}

void Rectangle::SetFillColor(Color c) { Change(mFillColor, c); }
void Rectangle::SetBorderWidth(std::int32_t w) { Change(mBorderWidth, w); }
void Rectangle::SetTopLeftColor(Color c) { Change(mTopLeftColor, c); }
void Rectangle::SetBottomRightColor(Color c) { Change(mBottomRightColor, c); }

template <class T>
void Rectangle::Change(T& field, T value) {
    field = value;
    // update only schedules a repaint, so several setters in a row lead to one paint.
    if (QWidget* widget = Widget()) widget->update();
}

const PropertySetters& Rectangle::Setters() const {
    static const PropertySetters setters = [] {
        PropertySetters s(&ControlSetters());
        s.Add("FillColor", &Rectangle::SetFillColor)
            .Add("BorderWidth", &Rectangle::SetBorderWidth)
            .Add("TopLeftColor", &Rectangle::SetTopLeftColor)
            .Add("BottomRightColor", &Rectangle::SetBottomRightColor);
        return s;
    }();
    return setters;
}

}  // namespace fw
