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
    struct ControlRow {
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
    std::vector<ControlRow> controls;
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
        for (const ControlRow& row : controls) {
            _AddControl(row.name, fw::New<Probe>());
            fw::_SetProperties(*fw::RuntimeWindowControlByName<Probe>(*this, row.name), row.list);
            fw::_InstallInstanceEventHandler(*fw::RuntimeWindowControlByName<Probe>(*this, row.name), "Open", *this,
                                             &RecordingWindow::Probe_Open);
            fw::_InstallInstanceEventHandler(*fw::RuntimeWindowControlByName<Probe>(*this, row.name), "Action", *this,
                                             &RecordingWindow::Probe_Action);
        }
    }
    void AddMenuHandlers() override { log.push_back("AddMenuHandlers"); }
};

}  // namespace fwtest

namespace fwtest {

// A window whose controls come from a table of rows: a control made by a factory, then its list.
class TableWindow : public fw::Window {
public:
    struct Row {
        std::string name;
        std::function<fw::Ref<fw::Control>()> make;
        fw::PropertyList list;
        // Binds the row's handlers once the control is registered and listed.
        std::function<void(TableWindow&, fw::Control&)> bind = {};
    };

    explicit TableWindow(std::vector<Row> rows, std::string className = "TableWindow.TableWindow")
        : Window(std::move(className)), mRows(std::move(rows)) {}

    fw::PropertyList windowList{{"Width", std::int32_t{300}}, {"Height", std::int32_t{200}},
                                {"HasBackColor", true},     {"BackColor", fw::PropColor{0xFFFFFF}},
                                {"Visible", true}};

protected:
    void Layout() override { fw::_SetProperties(*this, windowList); }
    void CreateControls() override {
        for (const Row& row : mRows) {
            _AddControl(row.name, row.make());
            fw::_SetProperties(*ControlByName(row.name), row.list);
            if (row.bind) row.bind(*this, *ControlByName(row.name));
        }
    }

private:
    std::vector<Row> mRows;
};

// Binds a lambda to an event of a control (the test's stand-in for a window's handler method).
template <class R, class... A, class F>
void Bind(fw::Control& control, const std::string& event, F handler) {
    control.BindEvent<R, A...>(event, std::function<R(A...)>(std::move(handler)));
}

template <class Kind>
std::function<fw::Ref<fw::Control>()> Make() {
    return [] { return fw::Ref<fw::Control>(fw::New<Kind>()); };
}

}  // namespace fwtest
