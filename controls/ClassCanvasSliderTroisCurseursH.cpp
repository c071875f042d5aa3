#include "ClassCanvasSliderTroisCurseursH.h"

#include "framework/base/Numbers.h"
#include "framework/ui/PropertyList.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

using fw::Ref;

constexpr fw::Color kBlack = 0x000000;
constexpr fw::Color kWhite = 0xFFFFFF;

// Rows i = 0 .. m of a triangle, row i running from x = i to x = l - 1 - i at the height rowOf(i).
template <class RowOf>
void DrawTriangleRows(fw::Graphics& g, std::int32_t l, std::int32_t m, RowOf rowOf) {
    for (std::int32_t i = 0; i <= m; ++i) {
        const std::int32_t y = rowOf(i);
        g.DrawLine(i, y, l - 1 - i, y);
    }
}

// A cursor picture: a solid triangle in its colour, made opaque by its mask and nothing else.
template <class RowOf>
Ref<fw::Picture> MakeCursorPicture(std::int32_t l, std::int32_t h, std::int32_t m, fw::Color colour,
                                   RowOf rowOf) {
    Ref<fw::Picture> picture = fw::NewPicture(l, h, 32);
    Ref<fw::Graphics> g = picture->Graphics();
    g->SetForeColor(colour);
    DrawTriangleRows(*g, l, m, rowOf);
    Ref<fw::Graphics> mask = picture->Mask(true)->Graphics();
    mask->SetForeColor(kWhite);
    mask->FillRect(0, 0, l, h);
    mask->SetForeColor(kBlack);
    DrawTriangleRows(*mask, l, m, rowOf);
    return picture;
}

// A black triangle picture without a mask.
template <class RowOf>
Ref<fw::Picture> MakeTrianglePicture(std::int32_t l, std::int32_t h, std::int32_t m, RowOf rowOf) {
    Ref<fw::Picture> picture = fw::NewPicture(l, fw::ToInt32(h / 2.0), 32);
    Ref<fw::Graphics> g = picture->Graphics();
    g->SetForeColor(kBlack);
    DrawTriangleRows(*g, l, m, rowOf);
    return picture;
}

// A picture the composition uses: a missing one is an error, not something to skip.
const Ref<fw::Picture>& Required(const Ref<fw::Picture>& picture) {
    picture.Get();
    return picture;
}

std::int64_t Distance(std::int32_t a, std::int32_t b) { return std::llabs(std::int64_t{fw::Sub32(a, b)}); }

// One colour component of the gradient at column i of w.
std::int32_t GradientComponent(fw::Color debut, fw::Color fin, int shift, std::int32_t i, std::int32_t w) {
    const auto cDebut = static_cast<std::int32_t>((debut >> shift) & 255u);
    const auto cFin = static_cast<std::int32_t>((fin >> shift) & 255u);
    const std::int32_t sum = fw::Add32(fw::Mul32(cDebut, i), fw::Mul32(cFin, fw::Sub32(w, i)));
    return fw::ToInt32(static_cast<double>(sum) / static_cast<double>(w));
}

}  // namespace

ClassCanvasSliderTroisCurseursH::ClassCanvasSliderTroisCurseursH() {
    DeclareEvent<void()>("OpenIndividuel");
    DeclareEvent<void()>("MouseDragInduviduel");
    DeclareEvent<void()>("MouseUpIndividuel");
}

ClassCanvasSliderTroisCurseursH::~ClassCanvasSliderTroisCurseursH() {
    CurseurGauche.Reset();
    CurseurMilieu.Reset();
    CurseurDroit.Reset();
    CurseurActif.clear();
    TriangleNoirSup.Reset();
    TriangleNoirInf.Reset();
}

const fw::PropertySetters& ClassCanvasSliderTroisCurseursH::Setters() const {
    using S = ClassCanvasSliderTroisCurseursH;
    static const fw::PropertySetters table = [] {
        fw::PropertySetters t(&CanvasSetters());
        t.Field("xCurseurGauche", &S::xCurseurGauche)
            .Field("xCurseurMilieu", &S::xCurseurMilieu)
            .Field("xCurseurDroit", &S::xCurseurDroit)
            .Field("CurseurActif", &S::CurseurActif)
            .Field("xClique", &S::xClique)
            .Field("xAncienCurseur", &S::xAncienCurseur)
            .Field("CouleurFond", &S::CouleurFond)
            .Field("CouleursGraduations", &S::CouleursGraduations)
            .Field("CouleurCurseurDroit", &S::CouleurCurseurDroit)
            .Field("CouleurCurseurGauche", &S::CouleurCurseurGauche)
            .Field("CouleurCurseurMilieu", &S::CouleurCurseurMilieu)
            .Field("Contrainte", &S::Contrainte)
            .Field("NbDivisions", &S::NbDivisions)
            .Field("Minimum", &S::Minimum)
            .Field("Maximum", &S::Maximum)
            .Field("ValeurCurseurG", &S::ValeurCurseurG)
            .Field("ValeurCurseurM", &S::ValeurCurseurM)
            .Field("ValeurCurseurD", &S::ValeurCurseurD)
            .Field("LargeurCurseur", &S::LargeurCurseur)
            .Field("DessinerCadre", &S::DessinerCadre)
            .Field("DessinerFond", &S::DessinerFond)
            .Field("CouleurCadre", &S::CouleurCadre)
            .Field("NbSubDivisions", &S::NbSubDivisions)
            .Field("Direction", &S::Direction)
            .Field("BarreDeProgression", &S::BarreDeProgression)
            .Field("CanvasDegrade", &S::CanvasDegrade)
            .Field("CouleurDebutDegrade", &S::CouleurDebutDegrade)
            .Field("CouleurFinDegrade", &S::CouleurFinDegrade);
        return t;
    }();
    return table;
}

// ---- Opening ----------------------------------------------------------------------------------

void ClassCanvasSliderTroisCurseursH::Event_Open() {
    SetEraseBackground(false);
    RaiseEvent("OpenIndividuel");
    // The pictures and every later conversion use this width, whatever the window set.
    LargeurCurseur = 11;
    BuildCursorPictures();
    DrawSliderBackDrop();
}

void ClassCanvasSliderTroisCurseursH::BuildCursorPictures() {
    const std::int32_t l = LargeurCurseur;
    const std::int32_t m = fw::ToInt32(fw::Floor(l / 2.0));
    const std::int32_t h = Height();
    const auto fromTop = [](std::int32_t i) { return i; };
    const auto fromBottom = [h](std::int32_t i) { return h - 1 - i; };
    // The triangle of a picture int(h / 2.0) high has its base on that picture's bottom row.
    const auto fromHalfBottom = [h](std::int32_t i) { return fw::ToInt32((h / 2.0 - 1.0) - i); };

    TriangleNoirSup = MakeTrianglePicture(l, h, m, fromTop);
    TriangleNoirInf = MakeTrianglePicture(l, h, m, fromHalfBottom);
    CurseurGauche = MakeCursorPicture(l, h, m, CouleurCurseurGauche, fromTop);
    CurseurMilieu = MakeCursorPicture(l, h, m, CouleurCurseurMilieu, fromBottom);
    CurseurDroit = MakeCursorPicture(l, h, m, CouleurCurseurDroit, fromTop);
}

// ---- Value mapping ----------------------------------------------------------------------------

// A range of no width has no second point to map to: every value goes to the track's left end.
double ClassCanvasSliderTroisCurseursH::ConversionValuePosition(double value) {
    const double half = fw::Floor(LargeurCurseur / 2.0);
    const auto range = static_cast<double>(fw::Sub32(Maximum, Minimum));
    if (range == 0.0) return half;
    return ((value - Minimum) * (Width() - 2.0 * half)) / range + half;
}

// A track of no length has no second point to map from: every position reads as Minimum.
double ClassCanvasSliderTroisCurseursH::ConversionPositionValue(double x) {
    const double half = fw::Floor(LargeurCurseur / 2.0);
    const auto range = static_cast<double>(fw::Sub32(Maximum, Minimum));
    const double track = Width() - 2.0 * half;
    if (track == 0.0) return Minimum;
    return ((x - half) * range) / track + Minimum;
}

// ---- Drawing ----------------------------------------------------------------------------------

void ClassCanvasSliderTroisCurseursH::DrawSliderBackDrop() {
    SetBackdrop(Compose(Background::Plain));
    Refresh(true);
}

void ClassCanvasSliderTroisCurseursH::DrawSlider_g(const fw::Ref<fw::Graphics>& g) {
    const Ref<fw::Picture> slider = Compose(Background::Chosen);
    g->DrawPicture(slider, 0, 0);
}

void ClassCanvasSliderTroisCurseursH::DrawSlider() {
    const Ref<fw::Picture> slider = Compose(Background::Plain);
    Graphics()->DrawPicture(slider, 0, 0);
}

// The whole slider, from scratch, in z-order: background, mask base, cursors, graduations, frame,
// cursor lines. Everything drawn on the picture is drawn on its mask as well, so that with a
// transparent background only the slider's marks cover what lies below.
Ref<fw::Picture> ClassCanvasSliderTroisCurseursH::Compose(Background background) {
    const std::int32_t w = Width();
    const std::int32_t h = Height();
    // A control of no size (or a negative one) composes an empty picture.
    const Ref<fw::Picture> slider = fw::NewPicture(std::max(w, 0), std::max(h, 0), 32);
    const Ref<fw::Graphics> pen = slider->Graphics();

    if (background == Background::Chosen && BarreDeProgression) {
        DrawProgressBackground(*slider);
    } else if (background == Background::Chosen && CanvasDegrade) {
        DrawGradientBackground(*slider);
    } else {
        DrawPlainBackground(*slider);
    }

    const Ref<fw::Picture> mask = slider->Mask(true);
    const Ref<fw::Graphics> maskPen = mask->Graphics();
    maskPen->SetForeColor(DessinerFond ? kBlack : kWhite);
    maskPen->FillRect(0, 0, slider->Width(), slider->Height());

    const double half = fw::Floor(CurseurGauche->Width() / 2.0);
    const DrawnCursors cursors = CursorsToDraw(h);
    for (const DrawnCursor& c : cursors) pen->DrawPicture(Required(*c.picture), fw::ToInt32(c.x - half), 0);
    if (!DessinerFond) {
        for (const DrawnCursor& c : cursors) {
            maskPen->DrawPicture(Required(*c.maskTriangle), fw::ToInt32(c.x - half), c.maskTop);
        }
    }

    pen->SetForeColor(CouleursGraduations);
    const std::int32_t t = fw::ToInt32(slider->Width() - 2.0 * half);
    maskPen->SetForeColor(kBlack);
    const double ph = slider->Height();
    DrawGraduationRun(*slider, *mask, fw::Mul32(NbDivisions, NbSubDivisions), half, t, fw::ToInt32(ph / 8.0 * 3.0),
                      fw::ToInt32(ph / 8.0 * 5.0));
    DrawGraduationRun(*slider, *mask, NbDivisions, half, t, fw::ToInt32(ph / 4.0), fw::ToInt32(ph / 4.0 * 3.0));

    if (DessinerCadre) {
        pen->SetForeColor(CouleurCadre);
        pen->DrawRect(0, 0, w, h);
        maskPen->SetForeColor(kBlack);
        maskPen->DrawRect(0, 0, w, h);
    }

    // A cursor line stops one pixel short of the top and bottom rows, those of the frame.
    for (const DrawnCursor& c : cursors) {
        pen->SetForeColor(c.lineColor);
        pen->DrawLine(c.x, 1, c.x, h - 2);
        maskPen->SetForeColor(kBlack);
        maskPen->DrawLine(c.x, 1, c.x, h - 2);
    }
    return slider;
}

void ClassCanvasSliderTroisCurseursH::DrawPlainBackground(fw::Picture& slider) {
    const Ref<fw::Graphics> pen = slider.Graphics();
    pen->SetForeColor(CouleurFond);
    pen->FillRect(0, 0, Width(), Height());
}

// Red for what is left to do, yellow-green up to the middle cursor for what is done.
void ClassCanvasSliderTroisCurseursH::DrawProgressBackground(fw::Picture& slider) {
    const Ref<fw::Graphics> pen = slider.Graphics();
    pen->SetForeColor(fw::HSV(0.0, 0.9, 0.8));
    pen->FillRect(0, 0, Width(), Height());
    pen->SetForeColor(fw::HSV(2.0 / 9.0, 0.9, 0.8));
    pen->FillRect(0, 0, xCurseurMilieu, Height());
}

// CouleurFinDegrade at column 0, moving linearly towards CouleurDebutDegrade, which it would reach
// at column w, just outside the picture. A control of no width has no column to draw.
void ClassCanvasSliderTroisCurseursH::DrawGradientBackground(fw::Picture& slider) {
    const std::int32_t w = Width();
    const std::int32_t h = Height();
    if (w == 0) return;
    const Ref<fw::Graphics> pen = slider.Graphics();
    for (std::int64_t column = 0; column <= w; ++column) {
        const auto i = static_cast<std::int32_t>(column);
        pen->SetForeColor(fw::RGB(GradientComponent(CouleurDebutDegrade, CouleurFinDegrade, 16, i, w),
                                  GradientComponent(CouleurDebutDegrade, CouleurFinDegrade, 8, i, w),
                                  GradientComponent(CouleurDebutDegrade, CouleurFinDegrade, 0, i, w)));
        pen->DrawLine(i, 0, i, h);
    }
}

// n + 1 lines spread evenly over the track, from x = half to x = half + t. A run of no division
// would divide 0 by 0 and is left out; a negative n draws nothing either.
void ClassCanvasSliderTroisCurseursH::DrawGraduationRun(fw::Picture& slider, fw::Picture& mask, std::int32_t n,
                                                        double half, std::int32_t t, std::int32_t top,
                                                        std::int32_t bottom) {
    if (n == 0) return;
    const Ref<fw::Graphics> pen = slider.Graphics();
    const Ref<fw::Graphics> maskPen = mask.Graphics();
    for (std::int64_t step = 0; step <= n; ++step) {
        const auto i = static_cast<std::int32_t>(step);
        const std::int32_t x = fw::ToInt32(half + static_cast<double>(fw::Mul32(i, t)) / static_cast<double>(n));
        pen->DrawLine(x, top, x, bottom);
        maskPen->DrawLine(x, top, x, bottom);
    }
}

ClassCanvasSliderTroisCurseursH::DrawnCursors ClassCanvasSliderTroisCurseursH::CursorsToDraw(std::int32_t h) const {
    const DrawnCursor left{&CurseurGauche, xCurseurGauche, CouleurCurseurGauche, &TriangleNoirSup, 0};
    const DrawnCursor middle{&CurseurMilieu, xCurseurMilieu, CouleurCurseurMilieu, &TriangleNoirInf,
                             fw::ToInt32(h / 2.0)};
    const DrawnCursor right{&CurseurDroit, xCurseurDroit, CouleurCurseurDroit, &TriangleNoirSup, 0};
    if (Contrainte == 4) return {{middle}, 1};
    if (Contrainte == 2) return {{left, right}, 2};
    if (Contrainte == 0 || Contrainte == 1) return {{left, middle, right}, 3};
    if (Contrainte == 3) return {{left, middle}, 2};
    return {};
}

// ---- Mouse and paint --------------------------------------------------------------------------

void ClassCanvasSliderTroisCurseursH::Event_Paint(const fw::Ref<fw::Graphics>& g) {
    if (CurseurMilieu) DrawSlider_g(g);
}

bool ClassCanvasSliderTroisCurseursH::Event_MouseDown(std::int32_t X, std::int32_t /*Y*/) {
    const Candidate left{"Gauche", xCurseurGauche, Distance(X, xCurseurGauche)};
    const Candidate middle{"Milieu", xCurseurMilieu, Distance(X, xCurseurMilieu)};
    const Candidate right{"Droit", xCurseurDroit, Distance(X, xCurseurDroit)};
    switch (Contrainte) {
        case 0:
        case 1:
            PickNearest({left, middle, right});
            break;
        case 2:
            PickNearest({left, right});
            break;
        case 3:
            PickNearest({left, middle});
            break;
        case 4:
            Pick(middle);
            xClique = xCurseurMilieu;
            break;
        case 5:
            Pick(left);
            xClique = xCurseurGauche;
            break;
        default:
            break;
    }
    return true;
}

void ClassCanvasSliderTroisCurseursH::Pick(const Candidate& cursor) {
    CurseurActif = cursor.name;
    xAncienCurseur = cursor.x;
}

// Separate tests in order: on a tie the later cursor wins. The drag starts from the picked one.
void ClassCanvasSliderTroisCurseursH::PickNearest(std::initializer_list<Candidate> cursors) {
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (const Candidate& c : cursors) nearest = std::min(nearest, c.distance);
    for (const Candidate& c : cursors) {
        if (c.distance == nearest) Pick(c);
    }
    xClique = xAncienCurseur;
}

void ClassCanvasSliderTroisCurseursH::Event_MouseDrag(std::int32_t X, std::int32_t /*Y*/) {
    // The mouse-down made xClique and xAncienCurseur equal, so the cursor jumps under the pointer.
    const std::int32_t n = fw::Add32(xAncienCurseur, fw::Sub32(X, xClique));
    switch (Contrainte) {
        case 0:
            DragInOrder(n);
            break;
        case 2:
            DragLeftBeforeRight(n);
            break;
        case 1:
        case 3:
        case 4:
        case 5:
            DragInTrack(n);
            break;
        default:
            break;
    }
    DrawSlider_g(Graphics());
    ValeurCurseurG = fw::ToInt32(ConversionPositionValue(xCurseurGauche));
    ValeurCurseurM = fw::ToInt32(ConversionPositionValue(xCurseurMilieu));
    ValeurCurseurD = fw::ToInt32(ConversionPositionValue(xCurseurDroit));
    RaiseEvent("MouseDragInduviduel");
}

void ClassCanvasSliderTroisCurseursH::Event_MouseUp(std::int32_t /*X*/, std::int32_t /*Y*/) {
    RaiseEvent("MouseUpIndividuel");
}

// The limits of a cursor centre. The low one is not floored (5.5 for a cursor 11 wide); the high
// one is a whole number.
double ClassCanvasSliderTroisCurseursH::LowLimit() const { return CurseurGauche->Width() / 2.0; }

double ClassCanvasSliderTroisCurseursH::HighLimit() const {
    return Width() - fw::Floor(CurseurGauche->Width() / 2.0);
}

std::int32_t ClassCanvasSliderTroisCurseursH::LowClamp(std::int32_t x) const {
    const double limit = LowLimit();
    return x < limit ? fw::ToInt32(limit) : x;
}

std::int32_t ClassCanvasSliderTroisCurseursH::HighClamp(std::int32_t x) const {
    const double limit = HighLimit();
    return limit < x ? fw::ToInt32(limit) : x;
}

// The named cursor stays inside the track.
void ClassCanvasSliderTroisCurseursH::DragInTrack(std::int32_t n) {
    std::int32_t* moved = nullptr;
    if (CurseurActif == "Gauche") {
        moved = &xCurseurGauche;
    } else if (CurseurActif == "Milieu") {
        moved = &xCurseurMilieu;
    } else if (CurseurActif == "Droit") {
        moved = &xCurseurDroit;
    }
    if (moved == nullptr) return;
    *moved = LowClamp(n);
    *moved = HighClamp(*moved);
}

// Strict order left < middle < right. The left cursor's low clamp and its order test exclude each
// other, as do the right cursor's high clamp and its order test.
void ClassCanvasSliderTroisCurseursH::DragInOrder(std::int32_t n) {
    if (CurseurActif == "Gauche") {
        xCurseurGauche = n;
        if (xCurseurGauche < LowLimit()) {
            xCurseurGauche = LowClamp(xCurseurGauche);
        } else if (xCurseurMilieu <= xCurseurGauche) {
            xCurseurGauche = fw::Sub32(xCurseurMilieu, 1);
        }
    } else if (CurseurActif == "Milieu") {
        xCurseurMilieu = n;
        if (xCurseurMilieu <= xCurseurGauche) {
            xCurseurMilieu = fw::Add32(xCurseurGauche, 1);
        } else if (xCurseurDroit <= xCurseurMilieu) {
            xCurseurMilieu = fw::Sub32(xCurseurDroit, 1);
        }
    } else if (CurseurActif == "Droit") {
        xCurseurDroit = n;
        if (HighLimit() < xCurseurDroit) {
            xCurseurDroit = HighClamp(xCurseurDroit);
        } else if (xCurseurDroit <= xCurseurMilieu) {
            xCurseurDroit = fw::Add32(xCurseurMilieu, 1);
        }
    }
}

// Left <= right: the two cursors may share a position.
void ClassCanvasSliderTroisCurseursH::DragLeftBeforeRight(std::int32_t n) {
    if (CurseurActif == "Gauche") {
        xCurseurGauche = LowClamp(n);
        if (xCurseurDroit < xCurseurGauche) xCurseurGauche = xCurseurDroit;
    } else if (CurseurActif == "Droit") {
        xCurseurDroit = HighClamp(n);
        if (xCurseurDroit < xCurseurGauche) xCurseurDroit = xCurseurGauche;
    }
}
