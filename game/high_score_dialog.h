#pragma once

#include "game/high_scores.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/window.h"

#include <string>

// The window that shows the high-score table and, when a new score has
// earned a place, lets the player type a name for it. Place 0..9 is entry
// mode for a new score at that place: the rows above it, the new entry with
// an empty name box, and the rows below it, the old tenth entry no longer
// shown. Any other place is display mode: the table as it is. Every box but
// the new name's is disabled. The dialog reads the table and never changes
// it; the caller inserts the name it gets.
class HighScoreDialog : public Window {
public:
    static constexpr int kDisplayOnly = kHighScoreEntries;

    // Copies the rows it shows from the table.
    HighScoreDialog(const HighScoreTable& table, int place, int score);

    // Shows the window modally over its parent (SetParentDialog) until OK,
    // the close button or Escape ends it. In entry mode the name box has the
    // focus, so the player can type at once, and Enter in it is OK too; in
    // display mode OK has it.
    void ShowTable();
    // Entry mode: the name typed (at most 20 characters); otherwise empty.
    std::string GetName();
    bool IsEntryMode() const { return place < kDisplayOnly; }

    // Lays the rows and the OK button out for a client area of w x h.
    void Resize(int w, int h) override;

    Label placeLabels[kHighScoreEntries];
    EditBox nameBoxes[kHighScoreEntries];
    EditBox scoreBoxes[kHighScoreEntries];
    Button okButton;

private:
    void ShowEntry(int row, const std::string& name, int score);

    int place;
};
