#include "tools/gallery/showcase_window.h"

#include "tools/gallery/exhibits.h"

#include <algorithm>

namespace {

// The exhibits in the controls window: a margin round them, a gap between
// them, and a new column once a column would grow past kColumnHeight.
constexpr int kExhibitMargin = 10;
constexpr int kExhibitGap = 8;
constexpr int kColumnHeight = 330;
constexpr int kMaxExhibits = 40;

// The resizable window's widgets, in client coordinates.
constexpr int kResizableWidgets = ResizableWindow::kHintLines + 2;
constexpr int kHintX = 8;
constexpr int kHintY = 8;
constexpr int kHintWidth = 220;  // 27 characters of the built-in font
constexpr int kLineHeight = 18;
constexpr const char* kHintTexts[] = {"Drag the title bar to move", "and the edges to resize;",
                                      "the buttons roll it up", "and maximise it."};
constexpr int kSliderY = kHintY + ResizableWindow::kHintLines * kLineHeight + 8;
constexpr int kSliderHeight = 20;
constexpr int kBarY = kSliderY + kSliderHeight + 8;
constexpr int kBarHeight = 16;
constexpr int kStartPercent = 30;
constexpr int kPercent = 100;

// The about window's widgets, in client coordinates.
constexpr int kAboutWidgets = 4;
constexpr int kAboutWidth = 280;
constexpr int kAboutHeight = 104;
constexpr int kAboutTextWidth = kAboutWidth - 2 * kHintX;
constexpr int kOkWidth = 80;
constexpr int kOkHeight = 24;
constexpr int kOkY = kAboutHeight - kOkHeight - 8;

}  // namespace

// ----------------------------------------------------------- any window

ShowcaseWindow::ShowcaseWindow(const char* name, const char* title, int widgets, Reporter reporter)
    : Window(title, widgets), reporter(reporter), name(name)
{}

ShowcaseWindow::Shape ShowcaseWindow::Now() const
{
    return {GetX(), GetY(), GetW(), GetH(), GetFlags() & (W_ROLLED | W_MAXIMISED)};
}

int ShowcaseWindow::HandleEvent(Widget* from, int msg, int arg)
{
    // A drag on the frame or a press of a title bar button runs to its end
    // inside the window's own handling: what changed is known afterwards.
    const Shape before = Now();
    const int result = Window::HandleEvent(from, msg, arg);
    ReportChange(before, Now());
    return result;
}

void ShowcaseWindow::ReportChange(const Shape& before, const Shape& after) const
{
    const int flipped = before.flags ^ after.flags;
    if (flipped & W_ROLLED) {
        reporter.Line("rolled %s %s", after.flags & W_ROLLED ? "up" : "down", name);
        return;
    }
    if (flipped & W_MAXIMISED) {
        reporter.Line("%s %s", after.flags & W_MAXIMISED ? "maximised" : "restored", name);
        return;
    }
    if (before.x != after.x || before.y != after.y) reporter.Line("moved %s %d %d", name, after.x, after.y);
    if (before.w != after.w || before.h != after.h) reporter.Line("resized %s %d %d", name, after.w, after.h);
}

// ------------------------------------------------------ every control

ControlsWindow::ControlsWindow(Reporter reporter) : ShowcaseWindow("controls", "Every control", kMaxExhibits, reporter)
{
    LayOutExhibits();
}

ControlsWindow::~ControlsWindow() = default;

void ControlsWindow::LayOutExhibits()
{
    int x = kExhibitMargin;
    int y = kExhibitMargin;
    int columnWidth = 0;
    for (const Exhibit& exhibit : Exhibits()) {
        if (static_cast<int>(controls.size()) >= kMaxExhibits) break;
        controls.push_back(exhibit.make());
        names.push_back(exhibit.name);
        Widget* control = controls.back().get();
        // KEEP: the size the control gives itself (a picture's, say).
        const int w = exhibit.w == KEEP ? control->GetW() : exhibit.w;
        const int h = exhibit.h == KEEP ? control->GetH() : exhibit.h;
        if (y > kExhibitMargin && y + h > kColumnHeight) {
            x += columnWidth + kExhibitGap;
            y = kExhibitMargin;
            columnWidth = 0;
        }
        Add(control, x, y, w, h);
        columnWidth = std::max(columnWidth, w);
        clientWidth = std::max(clientWidth, x + w + kExhibitMargin);
        clientHeight = std::max(clientHeight, y + h + kExhibitMargin);
        y += h + kExhibitGap;
    }
}

int ControlsWindow::HandleEvent(Widget* from, int msg, int arg)
{
    if (msg == MSG_ACTIVATE) {
        const auto found =
            std::find_if(controls.begin(), controls.end(),
                         [from](const std::unique_ptr<Widget>& control) { return control.get() == from; });
        if (found != controls.end()) {
            reporter.Line("activated %s", names[found - controls.begin()]);
            return D_O_K;
        }
    }
    return ShowcaseWindow::HandleEvent(from, msg, arg);
}

// --------------------------------------------------- the resizable one

ResizableWindow::ResizableWindow(Reporter reporter)
    : ShowcaseWindow("resizable", "Move, resize, roll", kResizableWidgets, reporter),
      slider(0, kPercent, kStartPercent, ORIENTATION_HORIZONTAL),
      bar(kStartPercent, ORIENTATION_HORIZONTAL)
{
    SetFlag(W_RESIZABLE);
    for (int line = 0; line < kHintLines; ++line) {
        hints[line].SetText(kHintTexts[line]);
        Add(&hints[line], kHintX, kHintY + line * kLineHeight, kHintWidth, kLineHeight);
    }
    Add(&slider, kHintX, kSliderY, kHintWidth, kSliderHeight);
    Add(&bar, kHintX, kBarY, kHintWidth, kBarHeight);
}

int ResizableWindow::HandleEvent(Widget* from, int msg, int arg)
{
    // The dialog hears what its controls do and answers: the slider's new
    // value becomes the bar's.
    if (from == &slider && msg == MSG_SCROLL) {
        bar.SetValue(arg);
        return D_O_K;
    }
    return ShowcaseWindow::HandleEvent(from, msg, arg);
}

// --------------------------------------------------------------- about

AboutWindow::AboutWindow()
    : Window("About the gallery", kAboutWidgets),
      title("Tessary gallery", Label::ALIGN_CENTRE),
      purpose("Every control of the toolkit,", Label::ALIGN_CENTRE),
      skinNote("in the skin of your choice.", Label::ALIGN_CENTRE),
      ok("OK", 0, D_EXIT)
{
    Add(&title, kHintX, kHintY, kAboutTextWidth, kLineHeight);
    Add(&purpose, kHintX, kHintY + kLineHeight, kAboutTextWidth, kLineHeight);
    Add(&skinNote, kHintX, kHintY + 2 * kLineHeight, kAboutTextWidth, kLineHeight);
    Add(&ok, (kAboutWidth - kOkWidth) / 2, kOkY, kOkWidth, kOkHeight);
}

bool AboutWindow::Run(Dialog* parent)
{
    SetParentDialog(parent);
    const int outerW = kAboutWidth + GetBorderLeft() + GetBorderRight();
    const int outerH = kAboutHeight + GetBorderTop() + GetBorderBottom() + GetTitleHeight();
    const int x = parent->GetX() + (parent->GetW() - outerW) / 2;
    const int y = parent->GetY() + (parent->GetH() - outerH) / 2;
    return ShowModal(&ok, x, y, kAboutWidth, kAboutHeight) == &ok;
}
