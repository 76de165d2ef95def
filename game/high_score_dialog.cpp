/*
 * Builds the high-score window from a HighScoreTable and runs it. The constructor fills the rows
 * from the table, adds every widget, then sizes and centres the window. Resize lays the rows out
 * one below another. The caller then calls ShowTable, which runs the window modally, and
 * afterwards GetName, which reads the name typed in entry mode.
 */
#include "game/high_score_dialog.h"

#include "game/confirm_dialog.h"

#include <allegro.h>

namespace {

constexpr const char* kTitle = "HighScores";
constexpr int kMembers = 40;
constexpr const char* kPlaceTexts[kHighScoreEntries] = {" 1.", " 2.", " 3.", " 4.", " 5.",
                                                        " 6.", " 7.", " 8.", " 9.", "10."};

constexpr int kClientWidth = 260;
constexpr int kClientHeight = 220;

// Rows in the client area, one every kRowStep pixels from kFirstRowY.
constexpr int kFirstRowY = 8;
constexpr int kRowStep = 18;
constexpr int kRowHeight = 16;
constexpr int kPlaceX = 6;
constexpr int kPlaceWidth = 20;
constexpr int kNameX = 28;
constexpr int kNameWidth = 170;
constexpr int kScoreX = 200;
constexpr int kScoreWidth = 50;
constexpr int kOkX = 90;
constexpr int kOkY = 192;
constexpr int kOkWidth = 80;
constexpr int kOkHeight = 24;

}  // namespace

HighScoreDialog::HighScoreDialog(const HighScoreTable& table, int place, int score)
    : Window(kTitle, kMembers), okButton(kDialogButtonPlaceholder), place(place)
{
    MakeExitButton(okButton, "&OK", kCtrlO);
    // Any place outside 0..kDisplayOnly becomes display mode; for example, FindPlace's -1 for a
    // score that beats no entry turns into 10.
    if (this->place < 0 || this->place > kDisplayOnly) {
        this->place = kDisplayOnly;
    }

    for (int row = 0; row < kHighScoreEntries; ++row) {
        placeLabels[row].SetText(kPlaceTexts[row]);
        nameBoxes[row].SetBuffer(nullptr, kHighScoreNameLength);
    }
    // The rows above the new entry, then the rows below it, one row down.
    for (int p = 0; p < this->place; ++p) {
        // In display mode place is 10, so this loop alone fills all ten rows.
        ShowEntry(p, table.NameAt(p), table.ScoreAt(p));
    }
    if (IsEntryMode()) {
        EditBox& scoreBox = scoreBoxes[this->place];
        scoreBox.SetText(std::to_string(score).c_str());
        // Only the new name box stays enabled, so the player cannot change the score shown for the
        // entry.
        scoreBox.Disable();
        // Enter in the name box accepts the name like OK.
        nameBoxes[this->place].SetExit();
        // Table place p goes to row p + 1: with place 3, entries 3..8 fill rows 4..9, and entry 9,
        // the old tenth, is left out.
        for (int p = this->place; p < kHighScoreEntries - 1; ++p) {
            ShowEntry(p + 1, table.NameAt(p), table.ScoreAt(p));
        }
    }

    for (int row = 0; row < kHighScoreEntries; ++row) {
        Add(&placeLabels[row], KEEP, KEEP, KEEP, KEEP);
        Add(&nameBoxes[row], KEEP, KEEP, KEEP, KEEP);
        Add(&scoreBoxes[row], KEEP, KEEP, KEEP, KEEP);
    }
    Add(&okButton, KEEP, KEEP, KEEP, KEEP);

    // Resize runs before SetPos because the centring uses the size that GetW and GetH report after
    // it.
    Resize(kClientWidth, kClientHeight);
    SetPos((SCREEN_W - GetW()) / 2, (SCREEN_H - GetH()) / 2);
}

void HighScoreDialog::ShowEntry(int row, const std::string& name, int score)
{
    nameBoxes[row].SetText(name.c_str());
    nameBoxes[row].Disable();
    scoreBoxes[row].SetText(std::to_string(score).c_str());
    scoreBoxes[row].Disable();
}

void HighScoreDialog::Resize(int w, int h)
{
    Window::Resize(w, h);
    for (int row = 0; row < kHighScoreEntries; ++row) {
        // Row 0 sits at y 8 and row 9 at 8 + 18 × 9 = 170, so the last row ends at 186, above the
        // OK button at 192.
        const int y = kFirstRowY + kRowStep * row;
        PlaceInClient(&placeLabels[row], kPlaceX, y, kPlaceWidth, kRowHeight);
        PlaceInClient(&nameBoxes[row], kNameX, y, kNameWidth, kRowHeight);
        PlaceInClient(&scoreBoxes[row], kScoreX, y, kScoreWidth, kRowHeight);
    }
    PlaceInClient(&okButton, kOkX, kOkY, kOkWidth, kOkHeight);
}

void HighScoreDialog::ShowTable()
{
    // The first argument picks the widget that starts with the focus, as IsEntryMode decides.
    ShowModal(IsEntryMode() ? static_cast<Widget*>(&nameBoxes[place]) : &okButton, KEEP, KEEP, KEEP, KEEP);
}

std::string HighScoreDialog::GetName()
{
    if (!IsEntryMode()) {
        return std::string();
    }
    // A missing text is treated as an empty name rather than being passed to std::string.
    const char* text = nameBoxes[place].GetText();
    return text != nullptr ? std::string(text) : std::string();
}
