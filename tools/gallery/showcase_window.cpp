#include "tools/gallery/showcase_window.h"

#include "toolkit/widgets/edit_box.h"
#include "tools/gallery/exhibits.h"

#include <algorithm>

namespace {

// The exhibits in the controls window: a margin round them and a gap
// between them, in two columns.
constexpr int kExhibitMargin = 10;
constexpr int kExhibitGap = 8;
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

// The height of the exhibits [from, to) stacked with gaps.
int ColumnHeight(const std::vector<int>& heights, size_t from, size_t to)
{
    int height = 0;
    for (size_t i = from; i < to; ++i) height += heights[i] + (i > from ? kExhibitGap : 0);
    return height;
}

// Where the second of two columns starts, in table order, so that the
// taller column is as short as it can be.
size_t BalancedSplit(const std::vector<int>& heights)
{
    size_t best = 0;
    int bestHeight = ColumnHeight(heights, 0, heights.size());
    for (size_t split = 1; split <= heights.size(); ++split) {
        const int taller = std::max(ColumnHeight(heights, 0, split), ColumnHeight(heights, split, heights.size()));
        if (taller < bestHeight) {
            best = split;
            bestHeight = taller;
        }
    }
    return best;
}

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
    std::vector<int> widths, heights;
    for (const Exhibit& exhibit : Exhibits()) {
        if (static_cast<int>(controls.size()) >= kMaxExhibits) break;
        controls.push_back(exhibit.make());
        names.push_back(exhibit.name);
        const Widget* control = controls.back().get();
        // KEEP: the size the control gives itself (a picture's, say).
        widths.push_back(exhibit.w == KEEP ? control->GetW() : exhibit.w);
        heights.push_back(exhibit.h == KEEP ? control->GetH() : exhibit.h);
    }
    const size_t second = BalancedSplit(heights);
    int x = kExhibitMargin;
    int y = kExhibitMargin;
    int columnWidth = 0;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (i == second && i > 0) {
            x += columnWidth + kExhibitGap;
            y = kExhibitMargin;
        }
        Add(controls[i].get(), x, y, widths[i], heights[i]);
        columnWidth = std::max(columnWidth, widths[i]);
        clientWidth = std::max(clientWidth, x + widths[i] + kExhibitMargin);
        clientHeight = std::max(clientHeight, y + heights[i] + kExhibitMargin);
        y += heights[i] + kExhibitGap;
    }
}

int ControlsWindow::HandleEvent(Widget* from, int msg, int arg)
{
    if (msg == MSG_ACTIVATE) {
        const auto found =
            std::find_if(controls.begin(), controls.end(),
                         [from](const std::unique_ptr<Widget>& control) { return control.get() == from; });
        if (found != controls.end()) {
            const char* name = names[found - controls.begin()];
            // An edit box activates on Enter: what was typed goes with it.
            if (auto* box = dynamic_cast<EditBox*>(from))
                reporter.Line("activated %s: %s", name, box->GetText());
            else
                reporter.Line("activated %s", name);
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

bool AboutWindow::RunOver(Dialog* parent)
{
    SetParentDialog(parent);
    const int outerW = kAboutWidth + GetBorderLeft() + GetBorderRight();
    const int outerH = kAboutHeight + GetBorderTop() + GetBorderBottom() + GetTitleHeight();
    const int x = parent->GetX() + (parent->GetW() - outerW) / 2;
    const int y = parent->GetY() + (parent->GetH() - outerH) / 2;
    return ShowModal(&ok, x, y, kAboutWidth, kAboutHeight) == &ok;
}
