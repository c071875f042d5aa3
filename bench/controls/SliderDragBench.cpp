// One drag step of a 358 x 14 three-cursor slider on a shown window: move the cursor, compose the
// whole slider, draw it on the control's own surface (shown at once) and convert the three
// positions. Target: 0.2 ms per step.

#include "controls/ClassCanvasSliderTroisCurseursH.h"

#include "framework/base/Numbers.h"
#include "framework/system/ScriptedSystemServices.h"
#include "framework/ui/Application.h"
#include "framework/ui/PropertyList.h"
#include "framework/ui/Window.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using Slider = ClassCanvasSliderTroisCurseursH;

class BenchWindow : public fw::Window {
public:
    explicit BenchWindow(std::int32_t mode) : fw::Window("BenchWindow.BenchWindow"), mMode(mode) {}

protected:
    void Layout() override {
        fw::_SetProperties(*this, {{"Width", std::int32_t{440}}, {"Height", std::int32_t{80}},
                                   {"HasBackColor", true}, {"BackColor", fw::PropColor{0x333333}},
                                   {"Visible", true}});
    }
    void CreateControls() override {
        _AddControl("Slider1", fw::New<Slider>());
        Slider& s = *fw::RuntimeWindowControlByName<Slider>(*this, "Slider1");
        fw::_SetProperties(s, {{"Left", std::int32_t{41}}, {"Top", std::int32_t{30}}, {"Width", std::int32_t{358}},
                               {"Height", std::int32_t{14}}});
        fw::_InstallInstanceEventHandler(s, "OpenIndividuel", *this, &BenchWindow::Slider1_OpenIndividuel);
        fw::_InstallInstanceEventHandler(s, "MouseDragInduviduel", *this, &BenchWindow::Slider1_MouseDragInduviduel);
    }

private:
    // The main window's set-up: frames per second (mode 4) or the stretch (mode 2).
    void Slider1_OpenIndividuel(Slider& Me) {
        Me.CouleurCurseurGauche = fw::RGB(0, 255, 0);
        Me.CouleurCurseurMilieu = fw::RGB(255, 255, 0);
        Me.CouleurCurseurDroit = fw::RGB(255, 0, 0);
        Me.CouleurFond = BackColor();
        Me.CouleurCadre = fw::HSV(0, 0, fw::ColorValue(BackColor()) + 0.3);
        Me.CouleursGraduations = Me.CouleurCadre;
        Me.NbDivisions = 10;
        Me.NbSubDivisions = 10;
        Me.Contrainte = mMode;
        Me.Minimum = mMode == 4 ? 1 : 0;
        Me.Maximum = mMode == 4 ? 30 : 200;
        Me.xCurseurGauche = fw::ToInt32(Me.ConversionValuePosition(Me.Minimum));
        Me.xCurseurMilieu = fw::ToInt32(Me.ConversionValuePosition(2));
        Me.xCurseurDroit = fw::ToInt32(Me.ConversionValuePosition(Me.Minimum));
    }
    void Slider1_MouseDragInduviduel(Slider& Me) { benchmark::DoNotOptimize(Me.ValeurCurseurM); }

    std::int32_t mMode;
};

void DragStep(benchmark::State& state) {
    fw::system::ScopedScriptedServices services;
    const auto mode = static_cast<std::int32_t>(state.range(0));
    fw::Ref<BenchWindow> window = fw::New<BenchWindow>(mode);
    fw::Window::Construct(window);
    if (!QTest::qWaitForWindowExposed(window->Widget())) state.SkipWithError("the window was never exposed");
    Slider& s = *fw::RuntimeWindowControlByName<Slider>(*window, "Slider1");
    s.Event_MouseDown(200, 7);
    std::int32_t x = 0;
    for (auto _ : state) {
        s.Event_MouseDrag(x, 7);  // sweeps past both ends, so the clamps run too
        x = x >= 370 ? -10 : x + 7;
    }
    state.SetItemsProcessed(state.iterations());
    window->Close();
}
BENCHMARK(DragStep)->Arg(4)->Arg(2)->Unit(benchmark::kMicrosecond);

// The offscreen platform warns about every window operation it cannot do.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(Quiet);
    QApplication app(argc, argv);
    fw::RuntimeInit(argc, argv);
    fw::SetQuitWhenLastWindowCloses(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
