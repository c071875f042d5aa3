/*
 * Keeps each control property in a field of its own and mirrors it into the Qt widget while that
 * widget exists, since the QPointer turns null once Qt deletes it. The widget starts hidden and is
 * shown only once AttachTo places it in the window's content widget. The geometry setters store
 * one value and reapply the whole rectangle.
 */
#include "Control.h"

#include "ControlWidget.h"
#include "Window.h"

#include <QCursor>

#include <algorithm>
#include <stdexcept>

namespace fw {

namespace {

// Arrow, and any value not listed, falls back to Qt's arrow cursor.
Qt::CursorShape Shape(MouseCursor cursor) {
    switch (cursor) {
        case MouseCursor::HandOpen: return Qt::OpenHandCursor;
        case MouseCursor::HandClosed: return Qt::ClosedHandCursor;
        case MouseCursor::IBeam: return Qt::IBeamCursor;
        case MouseCursor::Arrow: break;
    }
    return Qt::ArrowCursor;
}

}  // namespace

// The kind's own focus policy is recorded so that SetAcceptFocus(true) can restore it later.
Control::Control(QWidget* widget) : mWidget(widget) {
    if (widget == nullptr) throw std::logic_error("a control needs a widget");
    mKindFocusPolicy = widget->focusPolicy();
    widget->hide();
    DeclareEvent<void()>("Open");
}

Control::~Control() {
    // The link is cut before the deferred deletion, so that widget events still queued reach no
    // control.
    if (QWidget* widget = mWidget.data()) {
        if (auto* link = dynamic_cast<ControlLink*>(widget)) link->CutLink();
        widget->hide();
        // Deferred: the widget may be inside one of its own event handlers right now.
        widget->deleteLater();
    }
}

Ref<fw::Window> Control::Window() const { return Ref<fw::Window>(mWindow.lock()); }

std::int32_t Control::Left() const { return mLeft; }
std::int32_t Control::Top() const { return mTop; }
std::int32_t Control::Width() const { return mWidth; }
std::int32_t Control::Height() const { return mHeight; }

void Control::SetLeft(std::int32_t v) {
    mLeft = v;
    ApplyGeometry();
}

void Control::SetTop(std::int32_t v) {
    mTop = v;
    ApplyGeometry();
}

void Control::SetWidth(std::int32_t v) {
    mWidth = v;
    ApplyGeometry();
}

void Control::SetHeight(std::int32_t v) {
    mHeight = v;
    ApplyGeometry();
}

// A negative size is clamped only for the widget: width -5 shows as 0 while Width() still returns
// -5.
void Control::ApplyGeometry() {
    if (QWidget* widget = mWidget.data()) {
        widget->setGeometry(mLeft, mTop, std::max(0, mWidth), std::max(0, mHeight));
    }
}

void Control::SetVisible(bool v) {
    mVisible = v;
    // A widget without a parent would open as a window of its own, so the value is only stored and
    // AttachTo applies it.
    if (QWidget* widget = mWidget.data(); widget != nullptr && widget->parentWidget() != nullptr) {
        widget->setVisible(v);
    }
}

void Control::SetEnabled(bool v) {
    mEnabled = v;
    if (QWidget* widget = mWidget.data()) widget->setEnabled(v);
}

void Control::SetHelpTag(const std::string& v) {
    mHelpTag = v;
    if (QWidget* widget = mWidget.data()) widget->setToolTip(QString::fromStdString(v));
}

void Control::SetMouseCursor(fw::MouseCursor c) {
    mCursor = c;
    if (QWidget* widget = mWidget.data()) widget->setCursor(QCursor(Shape(c)));
}

void Control::SetAcceptFocus(bool v) {
    mAcceptFocus = v;
    if (QWidget* widget = mWidget.data()) {
        // A widget holding the focus gives it up at once rather than keep it under NoFocus.
        if (!v && widget->hasFocus()) widget->clearFocus();
        widget->setFocusPolicy(v ? mKindFocusPolicy : Qt::NoFocus);
    }
}

// Goes through the virtual RepaintNow, so a kind such as Canvas can paint in its own steps.
void Control::Refresh(bool eraseBackground) { RepaintNow(eraseBackground); }

// The base ignores the erase flag; repaint() paints synchronously.
void Control::RepaintNow(bool) {
    if (QWidget* widget = mWidget.data()) widget->repaint();
}

// The window is held weakly, so a control never keeps its window alive; without a widget only the
// window and name are recorded.
void Control::AttachTo(fw::Window& window, const std::string& name) {
    mWindow = window.weak_from_this();
    mName = name;
    QWidget* widget = mWidget.data();
    if (widget == nullptr) return;
    widget->setParent(window.ContentWidget());
    ApplyGeometry();
    // Later controls stack above earlier ones.
    widget->raise();
    widget->setVisible(mVisible);
}

void Control::SetListedName(std::string name) {
    // The window registered the control under its name before applying the list.
    if (!mName.empty() && name != mName) {
        // For example, a control registered as "Button1" but listed as "Button2" throws; an empty
        // registered name accepts any listed name.
        throw std::invalid_argument("control \"" + mName + "\" listed as \"" + name + "\"");
    }
    mName = std::move(name);
}

const PropertySetters& Control::Setters() const { return ControlSetters(); }

const PropertySetters& Control::ControlSetters() {
    // Field writes InitialParent straight into the member; each Ignore accepts that property with
    // its type and drops the value.
    static const PropertySetters setters = [] {
        PropertySetters s;
        s.Add("Name", &Control::SetListedName)
            .Add("Left", &Control::SetLeft)
            .Add("Top", &Control::SetTop)
            .Add("Width", &Control::SetWidth)
            .Add("Height", &Control::SetHeight)
            .Add("Visible", &Control::SetVisible)
            .Add("Enabled", &Control::SetEnabled)
            .Add("HelpTag", &Control::SetHelpTag)
            .Field("InitialParent", &Control::mInitialParent)
            .Ignore<std::int32_t>("Index")
            .Ignore<std::int32_t>("TabPanelIndex")
            .Ignore<std::int32_t>("TabIndex")
            .Ignore<bool>("TabStop")
            .Ignore<bool>("LockLeft")
            .Ignore<bool>("LockTop")
            .Ignore<bool>("LockRight")
            .Ignore<bool>("LockBottom")
            .Ignore<bool>("AutoDeactivate")
            .Ignore<std::string>("DataSource")
            .Ignore<std::string>("DataField");
        return s;
    }();
    return setters;
}

}  // namespace fw
