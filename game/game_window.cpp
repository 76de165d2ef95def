/*
 * Runs the main window of a snake game. The constructor sets captions and enabled states, reads
 * colours and the music playlist from the configuration, places the members and hooks Allegro's
 * switch-out callback. HandleEvent sends playfield timer ticks to GameTick, and button, Escape and
 * slider events to the game, high-score, editor and question handlers. A game switches the window
 * between idle and running, changing the enabled controls, the playfield's running flag, its timer
 * slot and the music together. Modal questions pause by clearing running and restore it when
 * answered no. Starts, stops, pauses, crashes, lives, levels and high scores are written to the
 * event log.
 */
#include "game/game_window.h"

#include "game/confirm_dialog.h"
#include "game/high_score_dialog.h"
#include "game/level.h"
#include "toolkit/runtime/config_file.h"
#include "toolkit/runtime/text.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <allegro.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <initializer_list>

namespace {

// Button shortcuts: the control characters of Ctrl+letter.
constexpr int kCtrlE = 5;
constexpr int kCtrlH = 8;
constexpr int kCtrlP = 16;
constexpr int kCtrlS = 19;
constexpr int kCtrlX = 24;

// Every button is made with this caption, which its own then replaces.
constexpr const char* kPlaceholderCaption = "WinButton";

// First text of the level file box; Load and Save use whatever the box holds when pressed.
constexpr const char* kDefaultLevelFile = "level.bin";

// The Edit button names what a press will do: ON while the editor is off, OFF while it is on.
constexpr const char* kEditOnCaption = "&Edit ON";
constexpr const char* kEditOffCaption = "&Edit OFF";

constexpr const char* kStopQuestion = "Do you really want to stop?";
constexpr const char* kExitQuestion = "Do you really want to exit?";
constexpr const char* kNoHighScore = "Sorry, no highscore!";
constexpr const char* kHighScoresNotSaved = "The high scores could not be saved!";
constexpr const char* kLevelNotSaved = "The level could not be saved!";
constexpr const char* kLevelNotLoaded = "The level could not be loaded!";

// The high-score window shows the table without a new entry at this place.
constexpr int kDisplayOnlyPlace = 11;

// A name typed for the table is copied with "%s" into a buffer this long.
constexpr int kNameBufferLength = 256;

struct Placement {
    int x, y, w, h;
};

// Positions and sizes in the window, member by member.
constexpr Placement kFrame = {8, 8, 624, 464};
// The playfield fills the left of the frame. The controls sit in a column from x=475 to 625,
// inside the frame's right edge at 632 (8 + 624).
constexpr Placement kPlayfield = {15, 15, 450, 450};
constexpr Placement kLoad = {475, 150, 70, 24};
constexpr Placement kSave = {555, 150, 70, 24};
constexpr Placement kLevelFile = {475, 180, 150, 22};
constexpr Placement kEdit = {475, 210, 150, 24};
// Each slider row has its caption above, a 110-pixel slider from 480 to 590, and its number in a
// 22-pixel readout at 600.
constexpr Placement kSpeedCaption = {480, 270, 120, 12};
constexpr Placement kSpeedSlider = {480, 296, 110, 22};
constexpr Placement kSpeedReadout = {600, 294, 22, 22};
constexpr Placement kGrowthCaption = {480, 324, 120, 12};
constexpr Placement kGrowthSlider = {480, 350, 110, 22};
constexpr Placement kGrowthReadout = {600, 348, 22, 22};
constexpr Placement kPlay = {475, 380, 150, 24};
constexpr Placement kStop = {475, 410, 150, 24};
constexpr Placement kExit = {475, 440, 150, 24};
// Captions start at 485 and readouts at 525, four pixels higher, with rows 24 pixels apart.
constexpr Placement kScoreCaption = {485, 24, 55, 18};
constexpr Placement kScoreReadout = {525, 20, 75, 18};
constexpr Placement kLivesCaption = {485, 48, 55, 18};
constexpr Placement kLivesReadout = {525, 44, 75, 18};
constexpr Placement kLevelCaption = {485, 72, 55, 18};
constexpr Placement kLevelReadout = {525, 68, 75, 18};
constexpr Placement kPiecesCaption = {485, 96, 55, 18};
constexpr Placement kPiecesReadout = {525, 92, 75, 18};
constexpr Placement kHighScores = {475, 116, 150, 24};

// Set by Allegro's switch-out callback, taken by the next game tick.
std::atomic<bool> focusLost{false};

// Two ints of up to 11 characters each, plus the slash and the terminator, fit in 32 bytes.
std::string Format(const char* format, int a)
{
    char text[32];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string Format(const char* format, int a, int b)
{
    char text[32];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

using Controls = std::initializer_list<Widget*>;

// Takes a brace list as well as the array that LockedInGame returns.
template <class List>
void SetEnabled(const List& controls, bool enabled)
{
    for (Widget* control : controls) enabled ? control->Enable() : control->Disable();
}

void Caption(Button& button, const char* caption, int key)
{
    button.SetText(AsciiText(caption));
    button.SetKey(key);
}

}  // namespace

// ------------------------------------------------------------- construction

GameWindow::GameWindow(const char* configPath)
    : Dialog(kWidgets),
      loadButton(AsciiText(kPlaceholderCaption)),
      saveButton(AsciiText(kPlaceholderCaption)),
      editButton(AsciiText(kPlaceholderCaption)),
      speedCaption(AsciiText("Choose your speed")),
      speedSlider(kSpeedSliderMin, kSpeedSliderMax, kSpeedSliderStart, ORIENTATION_HORIZONTAL),
      growthCaption(AsciiText("Choose growth level")),
      growthSlider(kGrowthSliderMin, kGrowthSliderMax, kGrowthSliderStart, ORIENTATION_HORIZONTAL),
      playButton(AsciiText(kPlaceholderCaption)),
      stopButton(AsciiText(kPlaceholderCaption)),
      exitButton(AsciiText(kPlaceholderCaption)),
      scoreCaption(AsciiText("score")),
      livesCaption(AsciiText("lives")),
      levelCaption(AsciiText("level")),
      piecesCaption(AsciiText("pieces")),
      highScoresButton(AsciiText(kPlaceholderCaption)),
      escapeKey(KEY_ESC, 0)
{
    SetUpControls();
    playfield.LoadColors(configPath);
    ReadPlaylist(configPath);
    AddMembers();
    // The callback only sets the atomic flag, and the next GameTick acts on it. The destructor
    // removes the callback again.
    set_display_switch_callback(SWITCH_OUT, NoteFocusLost);
}

GameWindow::~GameWindow()
{
    remove_display_switch_callback(NoteFocusLost);
}

void GameWindow::SetUpControls()
{
    Caption(loadButton, "Load", 0);
    Caption(saveButton, "Save", 0);
    Caption(editButton, kEditOnCaption, kCtrlE);
    Caption(playButton, "&Play", kCtrlP);
    Caption(stopButton, "&Stop", kCtrlS);
    Caption(exitButton, "E&xit", kCtrlX);
    Caption(highScoresButton, "&High scores", kCtrlH);

    levelFileBox.SetText(AsciiText(kDefaultLevelFile), -1);
    speedReadout.SetText(AsciiText("3"), -1);
    growthReadout.SetText(AsciiText("3"), -1);
    scoreReadout.SetText(AsciiText("---"), -1);
    livesReadout.SetText(AsciiText("---"), -1);
    levelReadout.SetText(AsciiText("--/--"), -1);
    piecesReadout.SetText(AsciiText("--/--"), -1);

    // Readouts stay disabled and are only written to. StartGame enables Stop, and the editor
    // enables Load, Save and the file box.
    SetEnabled(Controls{&loadButton, &saveButton, &levelFileBox, &speedReadout, &growthReadout, &stopButton,
                        &scoreReadout, &livesReadout, &levelReadout, &piecesReadout},
               false);
}

void GameWindow::ReadPlaylist(const char* configPath)
{
    UseConfigFile(configPath);
    // The default "" turns a missing key into an empty playlist name.
    const char* value = get_config_string(AsciiText("MUSIC"), AsciiText("playlist"), AsciiText(""));
    // The configuration's own copy goes when the playlist file is read.
    const std::string playlist = value ? value : "";
    music.ReadPlaylist(playlist.c_str());
    // Idle music repeats and shuffles; StartGame turns repeat off.
    music.SetRepeat(true);
    music.SetShuffle(true);
}

void GameWindow::AddMembers()
{
    auto add = [this](Widget& widget, const Placement& p) { Add(&widget, p.x, p.y, p.w, p.h); };
    Add(&background, KEEP, KEEP, KEEP, KEEP);
    add(frame, kFrame);
    add(playfield, kPlayfield);
    add(loadButton, kLoad);
    add(saveButton, kSave);
    add(levelFileBox, kLevelFile);
    add(editButton, kEdit);
    add(speedCaption, kSpeedCaption);
    add(speedSlider, kSpeedSlider);
    add(speedReadout, kSpeedReadout);
    add(growthCaption, kGrowthCaption);
    add(growthSlider, kGrowthSlider);
    add(growthReadout, kGrowthReadout);
    add(playButton, kPlay);
    add(stopButton, kStop);
    add(exitButton, kExit);
    add(scoreCaption, kScoreCaption);
    add(scoreReadout, kScoreReadout);
    add(livesCaption, kLivesCaption);
    add(livesReadout, kLivesReadout);
    add(levelCaption, kLevelCaption);
    add(levelReadout, kLevelReadout);
    add(piecesCaption, kPiecesCaption);
    add(piecesReadout, kPiecesReadout);
    add(highScoresButton, kHighScores);
    // Adding escapeKey makes Escape reach HandleEvent as an activation from it.
    Add(&escapeKey, KEEP, KEEP, KEEP, KEEP);
    Add(&music, KEEP, KEEP, KEEP, KEEP);
}

void GameWindow::RunGame()
{
    Execute(nullptr);
}

void GameWindow::NoteFocusLost()
{
    focusLost = true;
}

Error GameWindow::LoadSkin(const char* path)
{
    // Without a skin object nothing changes. Otherwise samples are reloaded and the skin is set
    // even when Load failed, and Load's error is returned.
    if (!theSkin) return Error::NoSkinDescription;
    const Error result = theSkin->Load(path);
    playfield.LoadSamples();
    SetSkin(theSkin);
    return result;
}

// ------------------------------------------------------------------ events

int GameWindow::HandleEvent(Widget* from, int msg, int arg)
{
    // Every path answers 0; a null sender is ignored.
    if (!from) return 0;
    if (msg == MSG_TIMER) {
        // Only the playfield's timer drives the game.
        if (from->Is(&playfield)) GameTick();
    } else if (msg == MSG_ACTIVATE) {
        if (from->Is(&playButton)) {
            StartGame();
        } else if (from->Is(&stopButton)) {
            StopGame();
        } else if (from->Is(&escapeKey)) {
            // While idle (Stop disabled) Escape asks to exit; during a game it asks to stop.
            if (stopButton.IsDisabled()) {
                LeaveProgram();
            } else {
                StopGame();
            }
        } else if (from->Is(&exitButton)) {
            LeaveProgram();
        } else if (from->Is(&editButton)) {
            SwitchEditor();
        } else if (from->Is(&loadButton)) {
            LoadLevelFile();
        } else if (from->Is(&saveButton)) {
            SaveLevelFile();
        } else if (from->Is(&highScoresButton)) {
            ShowHighScores();
        }
    } else if (msg == MSG_SCROLL) {
        // arg is the slider's value, so readouts follow the slider as it moves.
        if (from->Is(&speedSlider)) {
            ShowSpeed(arg);
        } else if (from->Is(&growthSlider)) {
            ShowGrowth(arg);
        }
    }
    return 0;
}

// -------------------------------------------------------------------- game

void GameWindow::StartGame()
{
    stopButton.Enable();
    SetEnabled(LockedInGame(), false);
    // The stored speed has the offset taken off. The tick period shrinks as the slider value
    // grows, so a higher slider moves the snake more often.
    playfield.speed = speedSlider.GetValue() - kSpeedLevelOffset;
    playfield.growth = growthSlider.GetValue();
    HidePointer();
    playfield.running = true;
    // The slot Install returns is kept in timerId for RemoveGameTimer.
    playfield.timerId = Install((kTickPeriodBase - speedSlider.GetValue()) * kTickPeriodUnitMs);
    // A focus lost before this game does not pause it.
    focusLost = false;
    // The playfield takes the arrow keys from the first move on, whichever
    // control had the focus (a slider moved before Play keeps it otherwise,
    // and the arrows would only wander between the buttons).
    SetFocus(IndexOf(&playfield), true);
    music.SetRepeat(false);
    music.Next();
    music.Play(-1);
    // Logs the values the playfield got, not the raw slider values.
    events.Write("start speed=" + std::to_string(playfield.speed) + " growth=" + std::to_string(playfield.growth));
}

void GameWindow::GameTick()
{
    // Checked first, so a window switched out stops before this tick moves the snake.
    PauseIfFocusLost();
    // A paused game keeps its timer, but its ticks do nothing until running is set again.
    if (!playfield.running) return;
    // Game over is handled on the tick after the one that set it, so LogTick's game_over line
    // comes before EndGame's dialogs.
    if (playfield.gameOver) {
        EndGame();
        return;
    }
    // Kept to let LogTick see what this tick changed.
    const int oldLives = playfield.lives;
    const int oldLevel = playfield.level;
    playfield.Tick();
    ShowReadouts();
    LogTick(oldLives, oldLevel);
}

void GameWindow::ShowReadouts()
{
    scoreReadout.SetText(Format("%d", playfield.score).c_str(), -1);
    livesReadout.SetText(Format("%d", playfield.lives).c_str(), -1);
    // The level is shown counting from 1: level 0 reads "1/N".
    levelReadout.SetText(Format("%d/%d", playfield.level + 1, kLevelCount).c_str(), -1);
    piecesReadout.SetText(Format("%d/%d", playfield.pieces, playfield.piecesNeeded).c_str(), -1);
}

void GameWindow::EndGame()
{
    stopButton.Disable();
    playButton.Enable();
    exitButton.Enable();
    RemoveGameTimer();
    music.SetRepeat(true);
    music.Play(0);
    ShowPointer();
    // HighScoreCheck runs ahead of playfield.NewGame(), so it reads the score this game ended
    // with.
    HighScoreCheck();
    speedSlider.Enable();
    growthSlider.Enable();
    editButton.Enable();
    playfield.NewGame();
    // Cleared after NewGame, so the timer's ticks stay idle until Play.
    playfield.running = false;
}

void GameWindow::StopGame()
{
    const bool wasRunning = playfield.running;
    // Paused while the question is open; restored and the pointer hidden again when the answer is
    // no.
    playfield.running = false;
    ShowPointer();
    if (!Ask(kStopQuestion)) {
        playfield.running = wasRunning;
        HidePointer();
        return;
    }
    // Logged before the timer goes, with the score the game stopped at; the high-score check also
    // comes before BackToIdle resets the playfield.
    events.Write("stop" + Fields());
    RemoveGameTimer();
    music.SetRepeat(true);
    music.Play(0);
    HighScoreCheck();
    BackToIdle();
}

void GameWindow::BackToIdle()
{
    stopButton.Disable();
    SetEnabled(LockedInGame(), true);
    playfield.NewGame();
    playfield.running = false;
}

// What a game disables and the way back to idle enables again.
std::array<Widget*, GameWindow::kLockedInGame> GameWindow::LockedInGame()
{
    // The list's length is kLockedInGame.
    return {&playButton, &exitButton, &speedSlider, &growthSlider, &editButton};
}

// The slot goes back to the table with the ticks it still had counted, so a
// later game that gets the same slot starts on a clean count.
void GameWindow::RemoveGameTimer()
{
    // timerId is -1 when no game runs. The range check keeps the tickCount index valid, and
    // TimerSlots::Remove gets the slot either way.
    const int slot = playfield.timerId;
    TimerSlots::Remove(slot);
    if (slot >= 0 && slot < kSlotCount) tickCount[slot] = 0;
    playfield.timerId = -1;
}

void GameWindow::LeaveProgram()
{
    const bool wasRunning = playfield.running;
    // Paused while the exit question is open and restored when the answer is no.
    playfield.running = false;
    if (Ask(kExitQuestion)) {
        Close();
    } else {
        playfield.running = wasRunning;
    }
}

// The window went to the background during a game: the snake stops and waits
// for Space, as after a crash. A turn already taken for the next move is
// undone so that Space is not swallowed by the one-turn rule, and the snake
// cannot turn twice before it moves.
void GameWindow::PauseIfFocusLost()
{
    // exchange reads and clears the flag in one step, so each switch-out acts once. A switch-out
    // while idle or after game over is dropped here.
    if (!focusLost.exchange(false)) return;
    if (!playfield.running || playfield.gameOver) return;
    playfield.running = false;
    // turnAllowed false means a turn was already taken for the coming move.
    if (!playfield.turnAllowed) {
        playfield.direction = playfield.previousDirection;
        playfield.turnAllowed = true;
    }
    events.Write("pause" + Fields());
}

// ------------------------------------------------------------- high scores

void GameWindow::HighScoreCheck()
{
    // The table is read again from the file at every check. A negative place means the score does
    // not enter the table.
    highScores.Read(highScoreFile.c_str());
    const int score = playfield.score;
    const int place = highScores.FindPlace(score);
    if (place < 0) {
        events.Write("no_high_score score=" + std::to_string(score));
        Tell(kNoHighScore);
        return;
    }
    HighScoreDialog dialog(highScores, place, score);
    dialog.SetParentDialog(this);
    dialog.ShowTable();
    char name[kNameBufferLength];
    // Copying through the buffer cuts a longer name to 255 characters.
    std::snprintf(name, sizeof name, "%s", dialog.GetName().c_str());
    highScores.Insert(name, score);
    const bool saved = highScores.Write(highScoreFile.c_str());
    // The name is logged as the table holds it after Insert.
    events.Write("high_score place=" + std::to_string(place) + " score=" + std::to_string(score) +
                 " saved=" + (saved ? "1" : "0") + " name=" + highScores.NameAt(place));
    if (!saved) Tell(kHighScoresNotSaved);
}

void GameWindow::ShowHighScores()
{
    const bool wasRunning = playfield.running;
    playfield.running = false;
    // The pointer is hidden only while a game runs, so it is shown and hidden again only then.
    if (wasRunning) ShowPointer();
    HighScoreTable table;
    table.Read(highScoreFile.c_str());
    // Place 11 shows the table without an entry; a separate table leaves highScores untouched.
    HighScoreDialog dialog(table, kDisplayOnlyPlace, 0);
    dialog.SetParentDialog(this);
    dialog.ShowTable();
    if (wasRunning) HidePointer();
    playfield.running = wasRunning;
}

// ------------------------------------------------------------------ editor

void GameWindow::SwitchEditor()
{
    const bool on = !playfield.editMode;
    editButton.SetText(AsciiText(on ? kEditOffCaption : kEditOnCaption));
    playfield.editMode = on;
    // With the editor on, the file controls work and play is locked, and the other way round when
    // it is off.
    SetEnabled(Controls{&saveButton, &loadButton, &levelFileBox}, on);
    SetEnabled(Controls{&growthSlider, &speedSlider, &playButton}, !on);
    // Redrawn at once, so the playfield shows the editor state.
    playfield.DrawNow();
}

void GameWindow::LoadLevelFile()
{
    // The file name is taken from the box as typed.
    if (!playfield.LoadLevel(levelFileBox.GetText())) Tell(kLevelNotLoaded);
}

void GameWindow::SaveLevelFile()
{
    if (!playfield.SaveLevel(levelFileBox.GetText())) Tell(kLevelNotSaved);
}

void GameWindow::ShowSpeed(int value)
{
    // Shows the slider value less the offset, the same speed StartGame will give the playfield.
    speedReadout.SetText(Format("%d", value - kSpeedLevelOffset).c_str(), -1);
    speedReadout.DrawNow();
}

void GameWindow::ShowGrowth(int value)
{
    growthReadout.SetText(Format("%d", value).c_str(), -1);
    growthReadout.DrawNow();
}

// --------------------------------------------------------------- questions

bool GameWindow::Ask(const char* text)
{
    // 2 gives OK and Cancel; Tell's 1 gives OK alone and ignores the answer.
    ConfirmDialog dialog(AsciiText(text), 2);
    dialog.SetParentDialog(this);
    return dialog.Ask();
}

void GameWindow::Tell(const char* text)
{
    ConfirmDialog dialog(AsciiText(text), 1);
    dialog.SetParentDialog(this);
    dialog.Ask();
}

// --------------------------------------------------------------- event log

std::string GameWindow::Fields() const
{
    // Starts with a space, so callers append it straight after the event name.
    return " score=" + std::to_string(playfield.score) + " lives=" + std::to_string(playfield.lives) +
           " level=" + std::to_string(playfield.level);
}

void GameWindow::LogTick(int oldLives, int oldLevel)
{
    // A tick that ends the game writes crash and then game_over, without comparing lives.
    if (playfield.gameOver) {
        events.Write("crash" + Fields());
        events.Write("game_over" + Fields());
        return;
    }
    // Several lines can come from one tick, in this order: crash or life, then level.
    if (playfield.lives < oldLives) events.Write("crash" + Fields());
    if (playfield.lives > oldLives) events.Write("life" + Fields());
    if (playfield.level != oldLevel) events.Write("level" + Fields());
}
