// The game window driven through its own loop as a player drives it: keys
// into Allegro's buffer, game timer ticks added to the slot's counter, and
// the modal windows it opens (questions, notices, high scores) answered by
// keys typed while they run. After each action: what it did, and which
// controls are enabled.
#include "game/game_window.h"
#include "support/allegro_env.h"
#include "support/dialog_harness.h"
#include "support/skins.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"
#include "toolkit/timers/timer_slots.h"
#include "toolkit/widgets/label.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testenv::Key;

// Control characters of the shortcuts.
constexpr int kCtrlC = 3, kCtrlE = 5, kCtrlH = 8, kCtrlO = 15, kCtrlP = 16, kCtrlS = 19, kCtrlX = 24;
constexpr int kEscape = 27, kEnter = 13, kSpace = 32;

void Type(const std::string& text)
{
    for (char c : text) Key(0, c);
}

// The text a label, a button or an edit box shows; empty for others.
std::string TextOf(Widget* widget)
{
    const char* text = nullptr;
    if (auto* box = dynamic_cast<EditBox*>(widget)) text = box->GetText();
    if (auto* label = dynamic_cast<Label*>(widget)) text = label->GetText();
    return text ? text : "";
}

// What the player saw in one modal window, and the game's state meanwhile.
struct Modal {
    std::string texts;  // every caption and text in it, joined by "|"
    bool running;       // the playfield's running flag while it was open
    bool pointer;       // pointerShown while it was open
};

// Sits in the game window and, while a modal window of the game runs over
// it (the window calls its parent's idle work), notes what that window shows
// and types the next answer.
class Answerer : public Widget {
public:
    explicit Answerer(GameWindow& window) : window_(window) {}
    std::deque<std::function<void()>> answers;
    std::vector<Modal> seen;

    void MsgIdle() override
    {
        PlayerState* active = DialogEngine::ActivePlayer();
        if (!active || active->dialog == window_.GetEntries() || keypressed()) return;
        auto* modal = static_cast<Dialog*>(active->dialog[0].dp2);
        if (!modal || modal->IsClosing()) return;
        std::string texts;
        for (DIALOG* d = active->dialog; d->proc; ++d) texts += TextOf(static_cast<Widget*>(d->dp)) + "|";
        seen.push_back({texts, window_.playfield.running, pointerShown});
        if (answers.empty()) {
            ADD_FAILURE() << "a window nobody expected: " << texts;
            modal->Close();
            return;
        }
        answers.front()();
        answers.pop_front();
    }

private:
    GameWindow& window_;
};

// The answers: OK, Cancel, a name and OK.
void Ok()
{
    Key(KEY_O, kCtrlO);
}
void Cancel()
{
    Key(KEY_C, kCtrlC);
}

// A fresh working directory with the built level pack and sample pack and a
// configuration file; the game window runs in it, with its event log there.
class GameWindowTest : public ::testing::Test {
protected:
    GameWindowTest() : old_(fs::current_path())
    {
        dir_ = testenv::TempDir("game_window");
        for (const char* file : {"levels.dat", "samples.dat"})
            fs::copy_file(fs::path(ZEMBRA_RUN_DIR) / file, fs::path(dir_) / file);
        testenv::WriteFile(dir_ + "/zembra.ini", "[MUSIC]\nplaylist = tunes.pls\n");
        testenv::WriteFile(dir_ + "/tunes.pls", "[playlist]\nNumberOfEntries = 3\nFile1 = a.mid\nFile3 = c.mid\n");
        fs::current_path(dir_);
        setenv(GameEventLog::kVariable, "events.log", 1);
    }
    ~GameWindowTest() override
    {
        run.reset();
        window.reset();
        unsetenv(GameEventLog::kVariable);
        TimerSlots slots;
        for (int slot = 0; slot < TimerSlots::kSlotCount; ++slot) slots.Remove(slot);
        ShowPointer();
        fs::current_path(old_);
    }

    void Open()
    {
        window = std::make_unique<GameWindow>("zembra.ini");
        answerer.emplace(*window);
        window->Add(&*answerer, 0, 0, 0, 0);
        run.emplace(*window);
    }

    // Keys typed, and the loop run until it has read them all.
    void Press(int scan, int ascii)
    {
        Key(scan, ascii);
        run->PassUntilKeysAreRead();
    }
    // One tick of the game timer (the real one is stopped: the test ticks).
    void Tick()
    {
        const int slot = window->playfield.timerId;
        ASSERT_GE(slot, 0);
        TimerSlots::tickCount[slot] += 1;
        run->Pass();
    }
    void StopRealTimer()
    {
        const int slot = window->playfield.timerId;
        ASSERT_GE(slot, 0);
        TimerSlots slots;
        const int period = TimerSlots::period[slot];
        slots.Remove(slot);
        // The slot stays the game's: only Allegro's callback is gone.
        TimerSlots::period[slot] = period;
        TimerSlots::tickCount[slot] = 0;
    }
    void Focus(Widget& widget) { window->SetFocus(window->IndexOf(&widget), true); }
    std::string Events() { return testenv::ReadFile(dir_ + "/events.log"); }

    // Which of the switchable controls are enabled, in screen order.
    std::string Enabled()
    {
        GameWindow& w = *window;
        const std::pair<const char*, Widget*> controls[] = {
            {"load", &w.loadButton},         {"save", &w.saveButton},   {"file", &w.levelFileBox},
            {"edit", &w.editButton},         {"speed", &w.speedSlider}, {"growth", &w.growthSlider},
            {"play", &w.playButton},         {"stop", &w.stopButton},   {"exit", &w.exitButton},
            {"scores", &w.highScoresButton},
        };
        std::string on;
        for (const auto& [name, widget] : controls)
            if (!widget->IsDisabled()) on += std::string(on.empty() ? "" : " ") + name;
        return on;
    }

    testenv::FakeInput input;
    Skin skin;
    testenv::SkinInPlace inPlace{&skin};
    fs::path old_;
    std::string dir_;
    std::unique_ptr<GameWindow> window;
    std::optional<Answerer> answerer;
    std::optional<testenv::DialogRun> run;
};

constexpr const char* kIdle = "edit speed growth play exit scores";
constexpr const char* kPlaying = "stop scores";
constexpr const char* kEditing = "load save file edit exit scores";

TEST_F(GameWindowTest, MembersAreAddedInTableOrderWithTheirPlacesCaptionsShortcutsAndStates)
{
    Open();
    GameWindow& w = *window;
    struct Row {
        Widget* widget;
        int x, y, width, height;
        const char* text;
        int key;
    };
    const Row rows[] = {
        {&w.background, 0, 0, 640, 480, nullptr, 0},
        {&w.frame, 8, 8, 624, 464, nullptr, 0},
        {&w.playfield, 15, 15, 450, 450, nullptr, 0},
        {&w.loadButton, 475, 150, 70, 24, "Load", 0},
        {&w.saveButton, 555, 150, 70, 24, "Save", 0},
        {&w.levelFileBox, 475, 180, 150, 22, "level.bin", 0},
        {&w.editButton, 475, 210, 150, 24, "&Edit ON", kCtrlE},
        {&w.speedCaption, 480, 270, 120, 12, "Choose your speed", 0},
        {&w.speedSlider, 480, 296, 110, 22, nullptr, 0},
        {&w.speedReadout, 600, 294, 22, 22, "3", 0},
        {&w.growthCaption, 480, 324, 120, 12, "Choose growth level", 0},
        {&w.growthSlider, 480, 350, 110, 22, nullptr, 0},
        {&w.growthReadout, 600, 348, 22, 22, "3", 0},
        {&w.playButton, 475, 380, 150, 24, "&Play", kCtrlP},
        {&w.stopButton, 475, 410, 150, 24, "&Stop", kCtrlS},
        {&w.exitButton, 475, 440, 150, 24, "E&xit", kCtrlX},
        {&w.scoreCaption, 485, 24, 55, 18, "score", 0},
        {&w.scoreReadout, 525, 20, 75, 18, "---", 0},
        {&w.livesCaption, 485, 48, 55, 18, "lives", 0},
        {&w.livesReadout, 525, 44, 75, 18, "---", 0},
        {&w.levelCaption, 485, 72, 55, 18, "level", 0},
        {&w.levelReadout, 525, 68, 75, 18, "--/--", 0},
        {&w.piecesCaption, 485, 96, 55, 18, "pieces", 0},
        {&w.piecesReadout, 525, 92, 75, 18, "--/--", 0},
        {&w.highScoresButton, 475, 116, 150, 24, "&High scores", kCtrlH},
        {&w.escapeKey, 0, 0, 0, 0, nullptr, 0},
        {&w.music, 0, 0, 0, 0, nullptr, 0},
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(i, w.IndexOf(r.widget));
        EXPECT_EQ(r.x, r.widget->GetX());
        EXPECT_EQ(r.y, r.widget->GetY());
        if (r.width) {
            EXPECT_EQ(r.width, r.widget->GetW());
            EXPECT_EQ(r.height, r.widget->GetH());
        }
        EXPECT_EQ(r.key, r.widget->GetKey());
        if (!r.text) continue;
        EXPECT_EQ(r.text, TextOf(r.widget));
    }
    EXPECT_EQ(kIdle, Enabled());
    for (EditBox* readout :
         {&w.speedReadout, &w.growthReadout, &w.scoreReadout, &w.livesReadout, &w.levelReadout, &w.piecesReadout})
        EXPECT_TRUE(readout->IsDisabled());
    EXPECT_EQ(KEY_ESC, w.escapeKey.GetD1());
    EXPECT_EQ(0, w.escapeKey.GetD2());
    EXPECT_EQ(kSpeedSliderStart, w.speedSlider.GetValue());
    EXPECT_EQ(kGrowthSliderStart, w.growthSlider.GetValue());
    for (int place = 0; place < kHighScoreEntries; ++place) {
        EXPECT_EQ(kNobodyName, w.highScores.NameAt(place));
        EXPECT_EQ(0, w.highScores.ScoreAt(place));
    }

    // The playlist of the configuration (two of its three keys are there),
    // repeating the first tune, shuffled; the colours written back.
    EXPECT_EQ(2, w.music.GetCount());
    EXPECT_TRUE(w.music.GetRepeat());
    EXPECT_TRUE(w.music.GetShuffle());
    const std::string ini = testenv::ReadFile("zembra.ini");
    EXPECT_NE(std::string::npos, ini.find("wall1 = 60,120,140"));
    EXPECT_NE(std::string::npos, ini.find("border = 0,0,0"));
}

TEST_F(GameWindowTest, EveryMessageOfTheEventTableHasItsEffectThroughTheLoop)
{
    Open();
    GameWindow& w = *window;
    Playfield& pf = w.playfield;

    // Play: the game runs on the game timer, the playfield has the arrows.
    Press(KEY_P, kCtrlP);
    EXPECT_EQ(kPlaying, Enabled());
    EXPECT_TRUE(pf.running);
    EXPECT_FALSE(pointerShown);
    EXPECT_TRUE(pf.HasFocus());
    EXPECT_FALSE(w.music.GetRepeat());
    EXPECT_EQ(kSpeedSliderStart - kSpeedLevelOffset, pf.speed);
    EXPECT_EQ(kGrowthSliderStart, pf.growth);
    EXPECT_EQ(70, TimerSlots::period[pf.timerId]);
    StopRealTimer();

    // A tick moves the snake and fills the read-outs.
    const int headX = pf.body[0].x;
    Tick();
    EXPECT_EQ(headX + 1, pf.body[0].x);
    EXPECT_STREQ("0", w.scoreReadout.GetText());
    EXPECT_STREQ("3", w.livesReadout.GetText());
    EXPECT_STREQ("1/36", w.levelReadout.GetText());
    EXPECT_STREQ("0/20", w.piecesReadout.GetText());

    // Escape during a game asks to stop; the game waits with the pointer
    // shown; Cancel goes on where it was.
    answerer->answers = {Cancel};
    Press(KEY_ESC, kEscape);
    ASSERT_EQ(1u, answerer->seen.size());
    EXPECT_NE(std::string::npos, answerer->seen[0].texts.find("Do you really want to stop?"));
    EXPECT_FALSE(answerer->seen[0].running);
    EXPECT_TRUE(answerer->seen[0].pointer);
    EXPECT_TRUE(pf.running);
    EXPECT_FALSE(pointerShown);
    EXPECT_EQ(kPlaying, Enabled());

    // The high scores during a game pause it, and it goes on afterwards.
    answerer->answers = {Ok};
    Press(KEY_H, kCtrlH);
    ASSERT_EQ(2u, answerer->seen.size());
    EXPECT_NE(std::string::npos, answerer->seen[1].texts.find(" 1.|"));
    EXPECT_FALSE(answerer->seen[1].running);
    EXPECT_TRUE(answerer->seen[1].pointer);
    EXPECT_TRUE(pf.running);
    EXPECT_FALSE(pointerShown);

    // Stop and OK: a score of 0 beats no entry of an empty table.
    answerer->answers = {Ok, Ok};
    Press(KEY_S, kCtrlS);
    ASSERT_EQ(4u, answerer->seen.size());
    EXPECT_NE(std::string::npos, answerer->seen[2].texts.find("Do you really want to stop?"));
    EXPECT_NE(std::string::npos, answerer->seen[3].texts.find("Sorry, no highscore!"));
    EXPECT_EQ(kIdle, Enabled());
    EXPECT_FALSE(pf.running);
    EXPECT_EQ(-1, pf.timerId);
    EXPECT_TRUE(pointerShown);
    EXPECT_TRUE(w.music.GetRepeat());
    EXPECT_STREQ("1/36", w.levelReadout.GetText());  // the last game's values stay

    // The sliders show their levels at once.
    Focus(w.speedSlider);
    Press(KEY_END, 0);
    EXPECT_STREQ("8", w.speedReadout.GetText());
    Focus(w.growthSlider);
    Press(KEY_HOME, 0);
    EXPECT_STREQ("1", w.growthReadout.GetText());
    Press(KEY_END, 0);
    EXPECT_STREQ("8", w.growthReadout.GetText());

    // The editor: Load, Save and the file box instead of Play and the sliders.
    Press(KEY_E, kCtrlE);
    EXPECT_EQ(kEditing, Enabled());
    EXPECT_TRUE(pf.editMode);
    EXPECT_STREQ("&Edit OFF", w.editButton.GetText());

    // Save and Load through their buttons (no shortcuts: focus and Enter);
    // a file that cannot be written or read is reported.
    w.levelFileBox.SetText("no/such/dir/x.bin", -1);
    answerer->answers = {Ok, Ok};
    Focus(w.saveButton);
    Press(KEY_ENTER, kEnter);
    Focus(w.loadButton);
    Press(KEY_ENTER, kEnter);
    ASSERT_EQ(6u, answerer->seen.size());
    EXPECT_NE(std::string::npos, answerer->seen[4].texts.find("The level could not be saved!"));
    EXPECT_NE(std::string::npos, answerer->seen[5].texts.find("The level could not be loaded!"));
    w.levelFileBox.SetText("level.bin", -1);
    pf.grid[0][0] = CELL_WALL;
    Focus(w.saveButton);
    Press(KEY_ENTER, kEnter);
    EXPECT_EQ(std::uintmax_t(kLevelRecordSize), fs::file_size("level.bin"));
    pf.grid[0][0] = CELL_FLOOR;
    Focus(w.loadButton);
    Press(KEY_ENTER, kEnter);
    EXPECT_EQ(CELL_WALL, pf.grid[0][0]);
    EXPECT_EQ(6u, answerer->seen.size());

    Press(KEY_E, kCtrlE);
    EXPECT_EQ(kIdle, Enabled());
    EXPECT_FALSE(pf.editMode);
    EXPECT_STREQ("&Edit ON", w.editButton.GetText());

    // Escape with no game asks to leave; Cancel stays.
    answerer->answers = {Cancel};
    Press(KEY_ESC, kEscape);
    ASSERT_EQ(7u, answerer->seen.size());
    EXPECT_NE(std::string::npos, answerer->seen[6].texts.find("Do you really want to exit?"));
    EXPECT_TRUE(run->Pass());

    // The chosen speed and growth: 20 ms ticks. The slider that had the
    // focus, now disabled, lets the arrow keys go to the playfield.
    Focus(w.growthSlider);
    Press(KEY_P, kCtrlP);
    EXPECT_EQ(8, pf.speed);
    EXPECT_EQ(8, pf.growth);
    EXPECT_EQ(kGrowthSliderMax, w.growthSlider.GetValue());
    EXPECT_TRUE(pf.HasFocus());
    EXPECT_EQ(20, TimerSlots::period[pf.timerId]);
    StopRealTimer();

    // Exit is disabled during a game; Escape asks to stop it, OK does.
    answerer->answers = {Ok, Ok};
    Press(KEY_X, kCtrlX);
    EXPECT_EQ(7u, answerer->seen.size());
    Press(KEY_ESC, kEscape);
    EXPECT_EQ(kIdle, Enabled());

    // Exit and OK close the window.
    answerer->answers = {Ok};
    Press(KEY_X, kCtrlX);
    ASSERT_EQ(10u, answerer->seen.size());
    EXPECT_NE(std::string::npos, answerer->seen[9].texts.find("Do you really want to exit?"));
    EXPECT_TRUE(w.IsClosing());

    const std::string events = Events();
    EXPECT_EQ(0u, events.find("start speed=3 growth=3\n")) << events;
    EXPECT_NE(std::string::npos, events.find("stop score=0 lives=3 level=0\nno_high_score score=0\n")) << events;
    EXPECT_NE(std::string::npos, events.find("start speed=8 growth=8\n")) << events;
}

TEST_F(GameWindowTest, GameOverEntersTheNameTypedAtItsPlaceAndSavesTheTable)
{
    // A table of scores below zero: any result of 0 or more enters at place 0.
    HighScoreTable low;
    for (int slot = 0; slot < kHighScoreEntries; ++slot) {
        std::fill(std::begin(low.names[slot]), std::end(low.names[slot]), '\0');
        std::copy_n("low", 3, low.names[slot]);
        low.scores[slot] = -1 - slot;
    }
    ASSERT_TRUE(low.Write(kHighScoreFile));
    Open();
    Playfield& pf = window->playfield;
    Press(KEY_P, kCtrlP);
    StopRealTimer();

    // The last life is lost: the next tick ends the game.
    pf.lives = 0;
    pf.score = 500;
    pf.gameOver = true;
    answerer->answers = {[] {
        Type("Ann");
        Ok();
    }};
    Tick();
    ASSERT_EQ(1u, answerer->seen.size());
    EXPECT_NE(std::string::npos, answerer->seen[0].texts.find("500"));
    EXPECT_EQ(kIdle, Enabled());
    EXPECT_FALSE(pf.running);
    EXPECT_TRUE(pointerShown);
    EXPECT_EQ(0, pf.score);  // a new game is laid out

    HighScoreTable saved;
    ASSERT_TRUE(saved.Read(kHighScoreFile));
    EXPECT_EQ("Ann", saved.NameAt(0));
    EXPECT_EQ(500, saved.ScoreAt(0));
    EXPECT_EQ("low", saved.NameAt(1));
    EXPECT_EQ(-1, saved.ScoreAt(1));
    EXPECT_NE(std::string::npos, Events().find("high_score place=0 score=500 saved=1 name=Ann\n")) << Events();
}

TEST_F(GameWindowTest, ATableThatCannotBeWrittenIsReportedAndTheEntryStaysInMemory)
{
    Open();
    window->highScoreFile = "no/such/dir/zembra.hsc";
    Playfield& pf = window->playfield;
    Press(KEY_P, kCtrlP);
    StopRealTimer();
    pf.score = 77;
    pf.gameOver = true;
    answerer->answers = {[] {
                             Type("Bo");
                             Ok();
                         },
                         Ok};
    Tick();
    ASSERT_EQ(2u, answerer->seen.size());
    EXPECT_NE(std::string::npos, answerer->seen[1].texts.find("The high scores could not be saved!"));
    EXPECT_EQ("Bo", window->highScores.NameAt(0));
    EXPECT_EQ(77, window->highScores.ScoreAt(0));
    EXPECT_NE(std::string::npos, Events().find("high_score place=0 score=77 saved=0 name=Bo\n")) << Events();
}

TEST_F(GameWindowTest, LosingTheInputFocusPausesTheGameUntilSpaceWithATurnNotYetMadeUndone)
{
    Open();
    Playfield& pf = window->playfield;
    Press(KEY_P, kCtrlP);
    StopRealTimer();
    Tick();
    const int lives = pf.lives;
    const BodyPoint head = pf.body[0];

    // A turn up taken for the next move, then the window goes to the back.
    Press(KEY_UP, 0);
    EXPECT_EQ(DIR_UP, pf.direction);
    GameWindow::NoteFocusLost();
    Tick();
    Tick();
    EXPECT_FALSE(pf.running);
    EXPECT_EQ(head.x, pf.body[0].x);
    EXPECT_EQ(head.y, pf.body[0].y);
    EXPECT_EQ(DIR_RIGHT, pf.direction);
    EXPECT_TRUE(pf.turnAllowed);
    EXPECT_EQ(lives, pf.lives);
    EXPECT_EQ(kPlaying, Enabled());

    // Space goes on; the turn can be taken again.
    Press(KEY_SPACE, kSpace);
    EXPECT_TRUE(pf.running);
    Press(KEY_UP, 0);
    Tick();
    EXPECT_EQ(head.y - 1, pf.body[0].y);
    EXPECT_NE(std::string::npos, Events().find("pause score=")) << Events();

    // A focus lost while no game runs does not pause the next one.
    answerer->answers = {Ok, Ok};
    Press(KEY_ESC, kEscape);
    GameWindow::NoteFocusLost();
    Press(KEY_P, kCtrlP);
    StopRealTimer();
    Tick();
    EXPECT_TRUE(pf.running);
}

TEST_F(GameWindowTest, LoadingASkinLoadsTheGamesOwnSoundsAgain)
{
    alfont_init();
    Open();
    for (int slot = SAMPLE_SLOT_CRASH; slot <= SAMPLE_SLOT_WALL; ++slot) ASSERT_NE(nullptr, skin.GetSample(slot));
    const std::string ini = std::string(ZEMBRA_RUN_DIR) + "/skins/RODUdovu.ini";
    EXPECT_EQ(Error::None, window->LoadSkin(ini.c_str()));
    for (int slot = SAMPLE_SLOT_CRASH; slot <= SAMPLE_SLOT_WALL; ++slot) EXPECT_NE(nullptr, skin.GetSample(slot));
}

}  // namespace
