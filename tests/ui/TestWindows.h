#pragma once

// Windows and a control kind defined by the tests, built the way the program builds its own.

#include "framework/ui/Control.h"
#include "framework/ui/EventGuard.h"
#include "framework/ui/Window.h"

#include <QPushButton>

#include <cstdint>
#include <string>
#include <vector>

namespace fwtest {

// A control class of the program's kind: a push button with fields of its own registered by name.
class Probe : public fw::Control {
public:
    Probe() : Control(new QPushButton) {
        DeclareEvent<void()>("Action");
        SetWidth(80);
        SetHeight(24);
        QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, [this] {
            fw::RunGuarded([this] { RaiseEvent("Action"); });
        });
    }

    // Public fields, as the program's control classes declare them.
    bool Flag = false;
    std::int32_t Count = 0;
    fw::Color Tint = 0;
    std::string Label;

protected:
    const fw::PropertySetters& Setters() const override {
        static const fw::PropertySetters setters = [] {
            fw::PropertySetters s(&ControlSetters());
            s.Field("Flag", &Probe::Flag).Field("Count", &Probe::Count).Field("Tint", &Probe::Tint).Field("Label",
                                                                                                       &Probe::Label);
            return s;
        }();
        return setters;
    }
};

// A window whose build is recorded step by step; its controls come from a table the test fills.
class RecordingWindow : public fw::Window {
public:
    struct ControlSpec {
        std::string name;
        fw::PropertyList list;
    };

    explicit RecordingWindow(std::string className = "RecordingWindow.RecordingWindow")
        : Window(std::move(className)) {}

    fw::PropertyList windowList{
        {"Placement", std::int32_t{0}}, {"Width", std::int32_t{200}}, {"Height", std::int32_t{120}},
        {"Frame", std::int32_t{0}},     {"HasBackColor", true},       {"BackColor", fw::PropColor{0x202020}},
        {"Title", "Recording"},         {"Visible", true},
    };
    std::vector<ControlSpec> controls;
    std::vector<std::string> log;
    std::vector<const Window*> actionSelves;
    std::vector<const Probe*> actionMes;

    void Probe_Open(Probe& Me) { log.push_back("Open " + Me.Name()); }
    void Probe_Action(Probe& Me) {
        actionSelves.push_back(this);
        actionMes.push_back(&Me);
        log.push_back("Action " + Me.Name());
        if (onAction) onAction(Me);
    }
    std::function<void(Probe&)> onAction;

protected:
    void Layout() override {
        log.push_back("Layout");
        fw::_SetProperties(*this, windowList);
    }
    void CreateControls() override {
        log.push_back("CreateControls");
        for (const ControlSpec& spec : controls) {
            _AddControl(spec.name, fw::New<Probe>());
            fw::_SetProperties(*fw::RuntimeWindowControlByName<Probe>(*this, spec.name), spec.list);
            fw::_InstallInstanceEventHandler(*fw::RuntimeWindowControlByName<Probe>(*this, spec.name), "Open", *this,
                                             &RecordingWindow::Probe_Open);
            fw::_InstallInstanceEventHandler(*fw::RuntimeWindowControlByName<Probe>(*this, spec.name), "Action", *this,
                                             &RecordingWindow::Probe_Action);
        }
    }
    void AddMenuHandlers() override { log.push_back("AddMenuHandlers"); }
};

}  // namespace fwtest
