#pragma once

#include "toolkit/widgets/button.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/slider.h"
#include "toolkit/widgets/window.h"
#include "tools/gallery/report.h"

#include <memory>
#include <vector>

// A window of the gallery: it tells what a person did to it (moved,
// resized, rolled, maximised, restored) once each drag or button press is
// over, as "moved NAME X Y", "resized NAME W H", "rolled up NAME" and so on,
// positions and sizes in screen pixels.
class ShowcaseWindow : public Window {
public:
    ShowcaseWindow(const char* name, const char* title, int widgets, Reporter reporter);

    const char* GetName() const { return name; }
    int HandleEvent(Widget* from, int msg, int arg) override;

protected:
    Reporter reporter;

private:
    struct Shape {
        int x, y, w, h, flags;
    };
    Shape Now() const;
    void ReportChange(const Shape& before, const Shape& after) const;

    const char* name;
};

// Every control of the toolkit, laid out in columns from the table of
// exhibits; the window is as large as they need. Activations of the
// controls are reported as "activated EXHIBIT" (with ": TEXT" for an edit
// box).
class ControlsWindow : public ShowcaseWindow {
public:
    explicit ControlsWindow(Reporter reporter);
    ~ControlsWindow() override;

    // The client area the exhibits take.
    int GetClientWidth() const { return clientWidth; }
    int GetClientHeight() const { return clientHeight; }

    int HandleEvent(Widget* from, int msg, int arg) override;

private:
    void LayOutExhibits();

    std::vector<std::unique_ptr<Widget>> controls;
    std::vector<const char*> names;  // one per control
    int clientWidth = 0;
    int clientHeight = 0;
};

// A window to move, resize, roll up and maximise, with a few words on how,
// and a slider that drives a progress bar: what a dialog's HandleEvent is
// for.
class ResizableWindow : public ShowcaseWindow {
public:
    static constexpr int kHintLines = 4;

    explicit ResizableWindow(Reporter reporter);

    int HandleEvent(Widget* from, int msg, int arg) override;

private:
    Label hints[kHintLines];
    Slider slider;
    ProgressBar bar;
};

// A few words on the gallery in a modal window over it: ShowModal runs it
// until its OK button, Enter, Escape or the close button ends it.
class AboutWindow : public Window {
public:
    AboutWindow();

    // Runs the window centred over the parent; true when OK ended it.
    bool RunOver(Dialog* parent);

private:
    Label title;
    Label purpose;
    Label skinNote;
    Button ok;
};
