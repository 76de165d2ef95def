#pragma once

#include "game/event_log.h"
#include "game/high_scores.h"
#include "game/playfield.h"
#include "toolkit/core/dialog.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/hotkey.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/music_player.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/slider.h"

#include <array>
#include <string>

// The speed slider's values v give the speed levels v - 2 and game ticks of
// (12 - v) x 10 milliseconds: 90 ms at the slowest, 20 ms at the fastest.
constexpr int kSpeedSliderMin = 3;
constexpr int kSpeedSliderMax = 10;
constexpr int kSpeedSliderStart = 5;
constexpr int kSpeedLevelOffset = 2;
constexpr int kTickPeriodBase = 12;
constexpr int kTickPeriodUnitMs = 10;
constexpr int kGrowthSliderMin = 1;
constexpr int kGrowthSliderMax = 8;
constexpr int kGrowthSliderStart = 3;

// The game's one screen: the playfield on the left and a column of controls
// on the right. Its handler turns the controls' messages into the game:
// start, tick, stop, the high-score check, the level editor, leaving.
//
// States: idle (Play, Exit, the sliders, Edit and High scores enabled),
// playing (Stop and High scores only; pointer hidden; the game timer
// installed), paused (a confirmation or the high scores open during a game,
// or the program's window lost the input focus: the snake waits for Space),
// editing (Load, Save and the file box instead of Play and the sliders),
// back to idle (game over or a confirmed stop), closed (a confirmed exit).
class GameWindow : public Dialog {
public:
    // Room for the members below.
    static constexpr int kWidgets = 30;

    // Builds the members and reads the playfield's colours and the playlist
    // from the configuration file at configPath.
    explicit GameWindow(const char* configPath);
    ~GameWindow() override;

    // Runs the game until the player leaves it.
    void RunGame();

    int HandleEvent(Widget* from, int msg, int arg) override;

    // The program's window lost the input focus (Allegro's switch-out
    // callback): the game in progress pauses at its next tick.
    static void NoteFocusLost();

    // Loads a skin into the toolkit's skin and takes it up; the game's own
    // sounds, which every skin load wipes, are loaded again.
    Error LoadSkin(const char* path);

    // The high-score file, in the working directory.
    std::string highScoreFile = kHighScoreFile;

    // The members, in the order they are added: also the drawing order and
    // the order in which the focus visits them.
    HighScoreTable highScores;
    Wallpaper background;
    RaisedPanel frame;
    Playfield playfield;
    Button loadButton;
    Button saveButton;
    EditBox levelFileBox;
    Button editButton;
    Label speedCaption;
    Slider speedSlider;
    EditBox speedReadout;
    Label growthCaption;
    Slider growthSlider;
    EditBox growthReadout;
    Button playButton;
    Button stopButton;
    Button exitButton;
    Label scoreCaption;
    EditBox scoreReadout;
    Label livesCaption;
    EditBox livesReadout;
    Label levelCaption;
    EditBox levelReadout;
    Label piecesCaption;
    EditBox piecesReadout;
    Button highScoresButton;
    Hotkey escapeKey;
    MidiPlayer music;

private:
    void SetUpControls();
    void ReadPlaylist(const char* configPath);
    void AddMembers();

    // The actions of the event table.
    void StartGame();
    void GameTick();
    void StopGame();
    void LeaveProgram();
    void ShowHighScores();
    void SwitchEditor();
    void LoadLevelFile();
    void SaveLevelFile();
    void ShowSpeed(int value);
    void ShowGrowth(int value);

    // Steps shared by them.
    void EndGame();
    static constexpr std::size_t kLockedInGame = 5;
    std::array<Widget*, kLockedInGame> LockedInGame();
    void BackToIdle();
    void RemoveGameTimer();
    void HighScoreCheck();
    void ShowReadouts();
    void PauseIfFocusLost();
    // A question with OK and Cancel (true for OK), or a notice with OK.
    bool Ask(const char* text);
    void Tell(const char* text);
    // Notes what a tick did: crashes, levels, lives and the end of the game.
    void LogTick(int oldLives, int oldLevel);
    std::string Fields() const;

    GameEventLog events;
};
