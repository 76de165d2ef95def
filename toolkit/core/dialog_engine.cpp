/*
 * Runs a DIALOG array as a modal loop. Run calls InitDialog, which pushes a PlayerState and sends
 * MSG_START. It then repeats UpdateDialog, which turns mouse buttons, clicks, the wheel, the
 * joystick and keys into messages to entries, until D_CLOSE or Close. ShutdownDialog then sends
 * MSG_END and removes the state. A single timer callback, GuiClock, is shared by nested runs and
 * counted by installCount; it counts ticks and drives the double-click state. Idle delivers timer
 * slots, MSG_IDLE and MSG_TICK, and naps until the next tick is due. EntryRemoved shifts the
 * indices that running states hold when a slot goes.
 */
#include "toolkit/core/dialog_engine.h"

#include "toolkit/core/widget.h"
#include "toolkit/runtime/error.h"
#include "toolkit/runtime/globals.h"
#include "toolkit/skin/draw.h"
#include "toolkit/skin/skin.h"

#include <allegro/internal/aintern.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Mouse button bits.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

// A second click counts as a double click within this many pixels of the
// first, and before the detector's time count passes the timeout (ticks).
constexpr int kDoubleClickTolerance = 8;
constexpr int kDoubleClickTimeout = 10;

// Keyboard focus movement considers at most this many entries; a candidate
// in the wrong direction scores this much more, and distance across the
// direction of movement weighs this many times the distance along it.
constexpr int kMaxFocusCandidates = 512;
// Large enough to put wrong-way candidates behind right-way ones at screen distances, so they are
// offered only after all of those refuse.
constexpr int kWrongWayPenalty = 0x10000;
// Example, moving right: a candidate 10 px right and 5 px off the row scores 10 + 40 = 50, which
// ranks behind one 40 px right on the same row, scoring 40.
constexpr int kCrossDistanceWeight = 8;

constexpr int kAsciiTab = 9;
constexpr int kAsciiNewline = 10;
constexpr int kAsciiReturn = 13;
constexpr int kAsciiEscape = 27;
constexpr int kAsciiSpace = 32;
constexpr int kMaxAscii = 255;
// Characters above 255 do not fit the low byte of a combined key, so they appear there as this
// character.
constexpr int kWideCharStandIn = '^';
// Combined key = scan << 8 | ascii.
constexpr int kScanShift = 8;

// The longest nap of an idle loop pass: a key typed meanwhile waits at most
// this long. The nap ends a little after the next tick is due, so that the
// timer thread has counted it; a tick that is late gets short naps.
constexpr long long kMaxIdleNapMicros = 5000;
constexpr long long kTickMarginMicros = 100;
constexpr long long kLateTickNapMicros = 250;
constexpr long long kMicrosPerMs = 1000;

// Hidden or disabled entries get no focus, mouse or shortcut.
bool Unusable(const DIALOG& d)
{
    return d.flags & (D_HIDDEN | D_DISABLED);
}

int ArrayLength(const DIALOG* array)
{
    // Counts up to the null-proc terminator.
    int n = 0;
    while (array[n].proc) ++n;
    return n;
}

bool Contains(const DIALOG& d, int mx, int my)
{
    // Both edges are inclusive: x = 10, w = 5 covers columns 10 to 15.
    return mx >= d.x && mx <= d.x + d.w && my >= d.y && my <= d.y + d.h;
}

int WrongWay(bool wrong)
{
    return wrong ? kWrongWayPenalty : 0;
}

// Scores of a candidate entry b (index ib) for moving the focus away from
// entry a (index ia): the lowest score is offered the focus first.
using FocusScore = int (*)(const DIALOG& a, int ia, const DIALOG& b, int ib);

int ScoreNext(const DIALOG&, int ia, const DIALOG&, int ib)
{
    // Example: with the focus at 3, entry 5 scores 2 and entry 1 scores -2 + 0x10000. The order
    // therefore runs forward and wraps around past the end.
    return (ib - ia) + WrongWay(ib - ia < 0);
}
int ScorePrevious(const DIALOG&, int ia, const DIALOG&, int ib)
{
    return (ia - ib) + WrongWay(ia - ib < 0);
}

int ScoreRight(const DIALOG& a, int, const DIALOG& b, int)
{
    // a.x >= b.x counts as the wrong way, so an entry in the same column is never a right-way
    // candidate.
    return (b.x - a.x) + kCrossDistanceWeight * std::abs(a.y - b.y) + WrongWay(a.x >= b.x);
}

int ScoreLeft(const DIALOG& a, int, const DIALOG& b, int)
{
    return (a.x - b.x) + kCrossDistanceWeight * std::abs(a.y - b.y) + WrongWay(b.x >= a.x);
}

int ScoreDown(const DIALOG& a, int, const DIALOG& b, int)
{
    return (b.y - a.y) + kCrossDistanceWeight * std::abs(a.x - b.x) + WrongWay(a.y >= b.y);
}

int ScoreUp(const DIALOG& a, int, const DIALOG& b, int)
{
    return (a.y - b.y) + kCrossDistanceWeight * std::abs(a.x - b.x) + WrongWay(b.y >= a.y);
}

FocusScore ScoreFor(int ascii, int scan)
{
    switch (scan) {
    // Tab with any ascii other than 9 moves backward.
    case KEY_TAB: return ascii == kAsciiTab ? ScoreNext : ScorePrevious;
    case KEY_RIGHT: return ScoreRight;
    case KEY_LEFT: return ScoreLeft;
    case KEY_DOWN: return ScoreDown;
    case KEY_UP: return ScoreUp;
    default: return nullptr;
    }
}

}  // namespace

// These statics are shared by every engine, so nested runs share one clock and one double-click
// state.
std::atomic<int> DialogEngine::guiClockCounter{0};
std::atomic<int> DialogEngine::pendingTicks{0};
std::atomic<int> DialogEngine::doubleClickStatus{DCLICK_START};
std::atomic<int> DialogEngine::doubleClickTime{0};
std::atomic<bool> DialogEngine::redrawRequest{false};
int DialogEngine::installCount = 0;
int DialogEngine::installStamp = 0;
bool DialogEngine::sleepWhenIdle = true;
std::atomic<long long> DialogEngine::lastClockTick{0};
// InitDialog pushes to the front, so the front is the innermost run.
std::list<PlayerState> DialogEngine::players;

// n + 1 entries plus the terminator; the minimum is 1, which holds only the terminator.
DialogEngine::DialogEngine(int n) : capacity(std::max(1, n + 2))
{
    entries = NewCheckedArray<DIALOG>(size_t(capacity));
}

DialogEngine::~DialogEngine() = default;

Widget* DialogEngine::Self()
{
    // Null when the engine is not part of a Widget.
    return dynamic_cast<Widget*>(this);
}

PlayerState* DialogEngine::ActivePlayer()
{
    return players.empty() ? nullptr : &players.front();
}

// ---------------------------------------------------------------- messages

int DialogEngine::ObjectMessage(DIALOG* d, int msg, int c)
{
    // A null proc is the terminator; it is never called.
    if (!d->proc) return D_O_K;
    if (msg == MSG_DRAW && (d->flags & D_HIDDEN)) return D_O_K;
    int r = d->proc(msg, d, c);
    // D_REDRAWME is turned into D_DIRTY, so the entry is drawn later by CheckForRedraw or the
    // MSG_IDLE pass.
    if (r & D_REDRAWME) {
        d->flags |= D_DIRTY;
        r &= ~D_REDRAWME;
    }
    return r;
}

int DialogEngine::DialogMessage(DIALOG* array, int msg, int c, int* obj)
{
    // Only the start and the end reach hidden entries.
    const bool force = msg == MSG_START || msg == MSG_END;
    int total = D_O_K;
    for (int i = 0; array[i].proc; ++i) {
        DIALOG& d = array[i];
        if ((d.flags & D_HIDDEN) && !force) continue;
        int r = d.proc(msg, &d, c);
        if (r & D_REDRAWME) {
            d.flags |= D_DIRTY;
            r &= ~D_REDRAWME;
        }
        // obj ends up as the last entry that answered with something other than D_O_K.
        if (r) {
            total |= r;
            *obj = i;
        }
        // A dirty entry is drawn right after its own idle message.
        if (msg == MSG_IDLE && (d.flags & D_DIRTY) && !(d.flags & D_HIDDEN)) {
            d.flags &= ~D_DIRTY;
            ObjectMessage(&d, MSG_DRAW, 0);
        }
    }
    return total;
}

int DialogEngine::Broadcast(int msg, int c)
{
    int obj = -1;
    // The index of the entry that answered is not needed here.
    return DialogMessage(entries.get(), msg, c, &obj);
}

void DialogEngine::RedrawAll()
{
    Broadcast(MSG_DRAW, 0);
}

int DialogEngine::FindFocus()
{
    // The first entry carrying the focus flag.
    for (int i = 0; i < count; ++i)
        if (entries[i].flags & D_GOTFOCUS) return i;
    return -1;
}

// ------------------------------------------------------------------- focus

int DialogEngine::OfferFocus(DIALOG* array, int obj, int* focus, bool force)
{
    if (obj == *focus) return D_O_K;
    // An index past the terminator is treated as no entry.
    if (obj >= ArrayLength(array)) obj = -1;
    if (obj >= 0 && Unusable(array[obj])) return D_O_K;
    int r = D_O_K;
    if (obj >= 0) {
        // The entry must answer D_WANTFOCUS to accept; otherwise the offer becomes one of no
        // entry.
        r = ObjectMessage(&array[obj], MSG_WANTFOCUS, 0);
        if (r & D_WANTFOCUS)
            r &= ~D_WANTFOCUS;
        else
            obj = -1;
    }
    // Without force, a refusal leaves the focus where it was. With force, the focus may go to
    // nobody.
    if (obj < 0 && !force) return r;
    if (*focus >= 0) {
        DIALOG& old = array[*focus];
        const int lost = ObjectMessage(&old, MSG_LOSTFOCUS, 0);
        r |= lost;
        // An entry that wants to keep the focus does not hand it to nobody.
        if (lost & D_WANTFOCUS) {
            if (obj < 0) return D_O_K;
            r &= ~D_WANTFOCUS;
        }
        // The old entry loses its flag and is redrawn without focus.
        old.flags &= ~D_GOTFOCUS;
        r |= ObjectMessage(&old, MSG_DRAW, 0);
    }
    *focus = obj;
    if (obj >= 0) {
        array[obj].flags |= D_GOTFOCUS;
        r |= ObjectMessage(&array[obj], MSG_GOTFOCUS, 0);
        // The entry may have left the dialog while it took the focus.
        if (obj >= count)
            *focus = -1;
        else
            r |= ObjectMessage(&array[obj], MSG_DRAW, 0);
    }
    return r;
}

int DialogEngine::MoveFocus(DIALOG* array, int ascii, int scan, int* focus)
{
    const FocusScore score = ScoreFor(ascii, scan);
    if (!score) return D_O_K;
    struct Candidate {
        int score;
        int index;
    };
    std::vector<Candidate> candidates;
    const DIALOG* current = *focus >= 0 ? &array[*focus] : nullptr;
    // Stops at the terminator or after kMaxFocusCandidates entries, whichever comes first.
    for (int i = 0; array[i].proc && static_cast<int>(candidates.size()) < kMaxFocusCandidates; ++i) {
        if (i == *focus) continue;
        // With no current focus the score is just the index, which gives array order.
        candidates.push_back({current ? score(*current, *focus, array[i], i) : i, i});
    }
    // stable_sort keeps array order among equal scores.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    int r = D_O_K;
    const int before = *focus;
    // Offered in score order until one accepts. Wrong-way candidates come last, which makes Tab
    // wrap around.
    for (const Candidate& candidate : candidates) {
        r |= OfferFocus(array, candidate.index, focus, false);
        if (*focus != before) break;
    }
    return r;
}

int DialogEngine::SetFocus(int obj, bool force)
{
    // Only a run of this very array can change its focus. When none is running, nothing happens.
    for (PlayerState& player : players)
        if (player.dialog == entries.get()) return OfferFocus(entries.get(), obj, &player.focus_obj, force);
    return D_O_K;
}

// ------------------------------------------------------------------- mouse

int DialogEngine::FindMouseObject(DIALOG* array)
{
    // The mouse in this engine's coordinates.
    const int mx = gui_mouse_x() - x;
    const int my = gui_mouse_y() - y;
    // A layer above that lies under the mouse takes it when it is one of ours.
    for (int i = 0; i < GetLayerCount(); ++i) {
        const Widget* layer = GetLayer(i);
        // The first layer under the mouse ends the layer search whether or not it has a slot here.
        // If it is this engine, or has no slot, the entry search below decides.
        if (mx < layer->GetX() || mx > layer->GetX2() || my < layer->GetY() || my > layer->GetY2()) continue;
        if (layer != Self()) {
            for (int j = 0; array[j].proc; ++j)
                if (array[j].dp == layer) return j;
        }
        break;
    }
    int last = -1;
    for (int i = 0; array[i].proc; ++i) {
        const DIALOG& d = array[i];
        if (!Contains(d, mx, my) || Unusable(d)) continue;
        // A focused entry under the mouse wins; otherwise the highest usable index under the mouse
        // is chosen.
        if (d.flags & D_GOTFOCUS) return i;
        last = i;
    }
    return last;
}

bool DialogEngine::InsideEntry(int index, int mx, int my) const
{
    return index >= 0 && index < count && Contains(entries[index], mx, my);
}

// --------------------------------------------------------------- GUI clock

void DialogEngine::GuiClock()
{
    // Runs as the timer callback, hence the atomics.
    guiClockCounter.fetch_add(1, std::memory_order_relaxed);
    pendingTicks.fetch_add(1, std::memory_order_relaxed);
    lastClockTick.store(Now(), std::memory_order_relaxed);
    const bool pressed = MouseButtons() != 0;
    // The double-click states: START (just clicked) goes to RELEASED when the button is up, and
    // RELEASED goes to AGAIN on the next press. Each transition resets the count and returns.
    switch (doubleClickStatus.load(std::memory_order_relaxed)) {
    case DCLICK_START:
        if (!pressed) {
            doubleClickStatus = DCLICK_RELEASED;
            doubleClickTime = 0;
            return;
        }
        break;
    case DCLICK_RELEASED:
        if (pressed) {
            doubleClickStatus = DCLICK_AGAIN;
            doubleClickTime = 0;
            return;
        }
        break;
    default: return;
    }
    // Still held after the first click, or not pressed again yet.
    if (doubleClickTime.fetch_add(1, std::memory_order_relaxed) > kDoubleClickTimeout) doubleClickStatus = DCLICK_NOT;
}

void DialogEngine::SwitchIn()
{
    // Screen contents may be lost across a display switch; CheckForRedraw then redraws everything.
    redrawRequest = true;
}

void DialogEngine::InstallClock()
{
    lastClockTick = Now();
    // install_int takes milliseconds, so guiInterval is in milliseconds.
    install_int(GuiClock, guiInterval);
    const int mode = get_display_switch_mode();
    if (mode == SWITCH_AMNESIA || mode == SWITCH_BACKAMNESIA) set_display_switch_callback(SWITCH_IN, SwitchIn);
    // UpdateDialog compares this stamp with Allegro's to notice a restart.
    installStamp = _allegro_count;
}

// -------------------------------------------------------------------- runs

PlayerState* DialogEngine::InitDialog(int focus)
{
    // Pushed at the front so ActivePlayer and active_dialog refer to the newest run.
    players.emplace_front();
    PlayerState* player = &players.front();
    active_dialog = entries.get();

    player->res = D_REDRAW;
    player->joy_on = true;
    player->click_wait = false;
    player->dialog = entries.get();
    player->obj = -1;
    player->mouse_obj = -1;
    player->focus_obj = -1;
    player->mouse_oz = gui_mouse_z();
    player->mouse_b = gui_mouse_b();

    // Only the outermost run installs the clock; nested runs only count themselves.
    if (installCount > 0) {
        ++installCount;
    } else {
        InstallClock();
        installCount = 1;
    }
    set_clip_rect(screen, 0, 0, SCREEN_W - 1, SCREEN_H - 1);
    // MSG_START reaches hidden entries too.
    player->res |= DialogMessage(entries.get(), MSG_START, 0, &player->obj);

    MakeBuffer();
    SetBufferActive(true);
    closing = false;

    player->mouse_obj = FindMouseObject(entries.get());
    if (player->mouse_obj >= 0) entries[player->mouse_obj].flags |= D_GOTMOUSE;
    // Focus flags left over from earlier runs are cleared, so only the chosen entry keeps one.
    for (int i = 0; i < count; ++i) entries[i].flags &= ~D_GOTFOCUS;

    // Without a wish, the entry under the mouse. A hidden or disabled entry
    // asked for passes the wish on, in array order, to the next one that can
    // take the focus; an entry that never takes it (a frame) means none.
    if (focus < 0 || focus >= count)
        focus = player->mouse_obj;
    else if (Unusable(entries[focus]))
        focus = NextToTakeFocus(focus);
    if (focus >= 0 && TakesFocus(focus)) {
        entries[focus].flags |= D_GOTFOCUS;
        player->focus_obj = focus;
    }
    return player;
}

bool DialogEngine::TakesFocus(int index)
{
    // The entry itself decides, through its answer to MSG_WANTFOCUS.
    return !Unusable(entries[index]) && (ObjectMessage(&entries[index], MSG_WANTFOCUS, 0) & D_WANTFOCUS);
}

int DialogEngine::NextToTakeFocus(int from)
{
    for (int n = 1; n < count; ++n) {
        // Wraps around the array; the starting entry itself is never tried.
        const int index = (from + n) % count;
        if (TakesFocus(index)) return index;
    }
    return -1;
}

void DialogEngine::Send(PlayerState* player, int index, int msg, int c)
{
    if (index < 0 || index >= count) return;
    const int r = ObjectMessage(&player->dialog[index], msg, c);
    // A result other than D_O_K is recorded together with the entry that gave it.
    if (r) {
        player->res |= r;
        player->obj = index;
    }
}

void DialogEngine::HandleButtons(PlayerState* player, int buttons)
{
    // A press or release belongs to what lies under the pointer now, not to
    // what lay there a pass ago: the pointer may have moved in between.
    HandleMouseMove(player);
    // Focus is offered, without force, to the entry now under the pointer.
    player->res |= OfferFocus(player->dialog, player->mouse_obj, &player->focus_obj, false);
    if (player->mouse_obj < 0) {
        // A press over nothing waits for a widget to come under the pointer,
        // but a release is always taken note of: a button let go over nothing
        // is up, and the next press on a widget is a press.
        player->mouse_b &= buttons;
        Idle();
        return;
    }
    // Example: mouse_b 1 and buttons 3 give changed 2, so only MSG_RPRESS is sent.
    const int changed = buttons ^ player->mouse_b;
    const struct {
        int bit, press, release;
    } kButtons[] = {
        {kLeftButton, MSG_LPRESS, MSG_LRELEASE},
        {kMiddleButton, MSG_MPRESS, MSG_MRELEASE},
        {kRightButton, MSG_RPRESS, MSG_RRELEASE},
    };
    for (const auto& button : kButtons)
        if (changed & button.bit)
            Send(player, player->mouse_obj, (buttons & button.bit) ? button.press : button.release, buttons);
    // Remembered so the next pass sees only new changes.
    player->mouse_b = buttons;
}

bool DialogEngine::HandleClickWait(PlayerState* player)
{
    const int mx = gui_mouse_x();
    const int my = gui_mouse_y();
    // Moving more than 8 px from the first click cancels the double click.
    if (std::abs(mx - player->mouse_ox) > kDoubleClickTolerance ||
        std::abs(my - player->mouse_oy) > kDoubleClickTolerance)
        doubleClickStatus = DCLICK_NOT;
    const int status = doubleClickStatus;
    // Still waiting: the loop idles and reads no other input this pass.
    if (status != DCLICK_AGAIN && status != DCLICK_NOT) {
        Idle();
        CheckForRedraw(player);
        return false;
    }
    player->click_wait = false;
    // MSG_DCLICK goes out only if the pointer is still inside the entry, measured in engine
    // coordinates.
    if (status == DCLICK_AGAIN && InsideEntry(player->mouse_obj, mx - x, my - y))
        Send(player, player->mouse_obj, MSG_DCLICK, 0);
    return true;
}

void DialogEngine::HandleMouseMove(PlayerState* player)
{
    const int m = FindMouseObject(player->dialog);
    // No change, no messages.
    if (m == player->mouse_obj) return;
    if (player->mouse_obj >= 0 && player->mouse_obj < count) {
        player->dialog[player->mouse_obj].flags &= ~D_GOTMOUSE;
        Send(player, player->mouse_obj, MSG_LOSTMOUSE, 0);
    }
    if (m >= 0) {
        player->dialog[m].flags |= D_GOTMOUSE;
        Send(player, m, MSG_GOTMOUSE, 0);
    }
    player->mouse_obj = m;
    // Forced, so moving onto nothing takes the focus away.
    if (FocusFollowsMouse() && player->mouse_obj != player->focus_obj)
        player->res |= OfferFocus(player->dialog, player->mouse_obj, &player->focus_obj, true);
    // The entry may have left the dialog during those messages.
    if (player->mouse_obj >= count) player->mouse_obj = -1;
}

bool DialogEngine::FocusFollowsMouse()
{
    if (!focusFollowsMouse) return false;
    Widget* self = Self();
    // Without a widget, the global skin decides; with no skin at all, the flag alone decides.
    const Skin* skin = self ? self->GetSkin() : theSkin;
    return !skin || skin->FocusFollowsMouse();
}

void DialogEngine::HandleClick(PlayerState* player, int buttons)
{
    player->res |= OfferFocus(player->dialog, player->mouse_obj, &player->focus_obj, false);
    if (player->mouse_obj < 0) {
        Idle();
        return;
    }
    // The clock's double-click state restarts at START from this click's position.
    doubleClickTime = 0;
    doubleClickStatus = DCLICK_START;
    player->mouse_ox = gui_mouse_x();
    player->mouse_oy = gui_mouse_y();
    Send(player, player->mouse_obj, MSG_CLICK, buttons);
    // Waits for a double click only when the click produced no result.
    if (player->res == D_O_K) player->click_wait = true;
}

void DialogEngine::HandleWheel(PlayerState* player)
{
    const int z = MouseZ();
    if (z == player->mouse_oz) return;
    player->res |= OfferFocus(player->dialog, player->mouse_obj, &player->focus_obj, false);
    // Example: mouse_oz 3 and z 5 send MSG_WHEEL with 2.
    if (player->mouse_obj >= 0)
        Send(player, player->mouse_obj, MSG_WHEEL, z - player->mouse_oz);
    else
        Idle();
    player->mouse_oz = z;
}

bool DialogEngine::JoystickKey(PlayerState* player, int* ascii, int* scan)
{
    // joy_on starts true in InitDialog, so a stick held at the start gives no key until it is let
    // go.
    if (player->joy_on) rest(guiInterval);
    poll_joystick();
    const JOYSTICK_INFO& stick = joy[0];
    const bool left = stick.stick[0].axis[0].d1;
    const bool right = stick.stick[0].axis[0].d2;
    const bool up = stick.stick[0].axis[1].d1;
    const bool down = stick.stick[0].axis[1].d2;
    const bool fire = stick.button[0].b || stick.button[1].b;
    if (player->joy_on) {
        // Wait for the stick to come back before it gives the next key.
        if (!left && !right && !up && !down && !fire) {
            player->joy_on = false;
            rest(guiInterval);
        }
        return false;
    }
    *ascii = 0;
    // Priority: left, right, up, down, then fire, which acts as space.
    if (left)
        *scan = KEY_LEFT;
    else if (right)
        *scan = KEY_RIGHT;
    else if (up)
        *scan = KEY_UP;
    else if (down)
        *scan = KEY_DOWN;
    else if (fire) {
        *ascii = kAsciiSpace;
        *scan = KEY_SPACE;
    } else {
        return false;
    }
    player->joy_on = true;
    return true;
}

int DialogEngine::ShortcutEntry(int ascii, int scan) const
{
    for (int i = 0; entries[i].proc; ++i) {
        const DIALOG& d = entries[i];
        if (Unusable(d) || d.key == 0) continue;
        // Character shortcuts match case-insensitively for ascii 1 to 255. Scancode shortcuts are
        // stored as scan << 8 and match only when ascii is 0.
        const bool character = ascii >= 1 && ascii <= kMaxAscii && utolower(d.key) == utolower(ascii);
        const bool scancode = ascii == 0 && d.key == (scan << kScanShift);
        if (character || scancode) return i;
    }
    return -1;
}

bool DialogEngine::HandleKey(PlayerState* player, int ascii, int scan)
{
    // Example: ascii 97 with scan s gives (s << 8) | 97.
    const int combo = (scan << kScanShift) | (ascii > kMaxAscii ? kWideCharStandIn : ascii);
    const int focus = player->focus_obj;
    if (focus >= 0) {
        Send(player, focus, MSG_CHAR, combo);
        if (player->res & D_USED_CHAR) return true;
        Send(player, focus, MSG_UCHAR, ascii);
        if (player->res & D_USED_CHAR) return true;
    }
    const int shortcut = ShortcutEntry(ascii, scan);
    if (shortcut >= 0) {
        Send(player, shortcut, MSG_KEY, combo);
        return true;
    }
    for (int i = 0; player->dialog[i].proc; ++i) {
        if (Unusable(player->dialog[i])) continue;
        Send(player, i, MSG_XCHAR, combo);
        if (player->res & D_USED_CHAR) return true;
    }
    // Return, newline and space press the focused entry when no one else used the key.
    if ((ascii == kAsciiReturn || ascii == kAsciiNewline || ascii == kAsciiSpace) && player->focus_obj >= 0) {
        Send(player, player->focus_obj, MSG_KEY, combo);
        return true;
    }
    if (ascii == kAsciiEscape && escapeCloses) {
        player->res |= D_CLOSE;
        player->obj = -1;
        return true;
    }
    // Keys used by no one may still move the focus. The false return lets UpdateDialog idle.
    player->res |= MoveFocus(player->dialog, ascii, scan, &player->focus_obj);
    return false;
}

bool DialogEngine::HandleInput(PlayerState* player, int buttons)
{
    // Cleared each pass so an earlier key does not count as used.
    player->res &= ~D_USED_CHAR;
    // An entry that answered D_WANTFOCUS earlier (player->obj) is offered the focus now.
    if (player->res & D_WANTFOCUS) {
        player->res &= ~D_WANTFOCUS;
        player->res |= OfferFocus(player->dialog, player->obj, &player->focus_obj, false);
    }
    HandleMouseMove(player);
    if (buttons) HandleClick(player, buttons);
    HandleWheel(player);

    int ascii = 0;
    int scan = 0;
    if (!JoystickKey(player, &ascii, &scan)) {
        // No key: UpdateDialog then idles.
        if (!keypressed()) return false;
        ascii = ureadkey(&scan);
    }
    return HandleKey(player, ascii, scan);
}

bool DialogEngine::UpdateDialog(PlayerState* player)
{
    if (player->res & D_CLOSE) return false;

    const int buttons = MouseButtons();
    // Only when the buttons differ from the last pass.
    if (buttons != player->mouse_b) HandleButtons(player, buttons);

    // Allegro was started again: its timers went with it.
    if (installStamp != _allegro_count) InstallClock();

    if (player->click_wait) {
        if (!HandleClickWait(player)) return true;
    } else if (!HandleInput(player, buttons)) {
        Idle();
        CheckForRedraw(player);
        player->res |= DialogMessage(player->dialog, MSG_IDLE, 0, &player->obj);
    }
    // D_CLOSE is consumed here; the loop ends when the value is false.
    const bool open = !(player->res & D_CLOSE);
    player->res &= ~D_CLOSE;
    return open;
}

void DialogEngine::CheckForRedraw(PlayerState* player)
{
    // Exchanging clears the request and reads it in one step.
    const bool requested = redrawRequest.exchange(false);
    if ((player->res & D_REDRAW) || requested) {
        player->res &= ~D_REDRAW;
        player->res |= DialogMessage(player->dialog, MSG_DRAW, 0, &player->obj);
    }
    for (int i = 0; player->dialog[i].proc; ++i) {
        DIALOG& d = player->dialog[i];
        if ((d.flags & D_DIRTY) && !(d.flags & D_HIDDEN)) {
            d.flags &= ~D_DIRTY;
            ObjectMessage(&d, MSG_DRAW, 0);
        }
    }
}

bool DialogEngine::InputOrTickPending() const
{
    // Any pending tick, key, timer slot or mouse change means the loop must not nap.
    if (pendingTicks > 0 || keypressed()) return true;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (tickCount[slot] > 0) return true;
    const PlayerState* active = ActivePlayer();
    return active && (MouseButtons() != active->mouse_b || MouseZ() != active->mouse_oz);
}

long long DialogEngine::IdleNap(long long now, long long due)
{
    if (due == kNever) return kMaxIdleNapMicros;
    // Example: due 1000 and now 1200 is late, so the nap is 250.
    if (due + kTickMarginMicros <= now) return std::min(kLateTickNapMicros, kMaxIdleNapMicros);
    // Example: due 1000 and now 400 gives 700; capped at 5000.
    return std::min(due + kTickMarginMicros - now, kMaxIdleNapMicros);
}

long long DialogEngine::NextTickDue()
{
    long long due = TimerSlots::NextTickDue();
    if (installCount > 0)
        due = std::min(due, lastClockTick.load(std::memory_order_relaxed) + guiInterval * kMicrosPerMs);
    return due;
}

void DialogEngine::GiveUpTimeSlice()
{
    // Nothing to do before the next tick: nap until it is due instead of
    // spinning. A tick that arrives meanwhile is still served by this Idle
    // call. rest(0) only yields the time slice.
    if (!sleepWhenIdle || InputOrTickPending()) {
        rest(0);
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(IdleNap(Now(), NextTickDue())));
}

void DialogEngine::Idle()
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        while (Poll(slot)) Broadcast(MSG_TIMER, slot);
    Broadcast(MSG_IDLE, 0);
    GiveUpTimeSlice();
    // One tick per Idle call. Ticks still pending keep InputOrTickPending true, so no nap happens
    // until they are served.
    if (pendingTicks > 0) {
        Broadcast(MSG_TICK, 0);
        StepUpdate();
        StepLayersAbove();
        pendingTicks.fetch_sub(1, std::memory_order_relaxed);
    }
}

int DialogEngine::ShutdownDialog(PlayerState* player)
{
    // Without a run, the last result is returned unchanged.
    if (!player) return result;
    DialogMessage(player->dialog, MSG_END, 0, &player->obj);

    // The last nested run removes the clock, the switch callback and the timer slots.
    if (--installCount <= 0) {
        installCount = 0;
        remove_int(GuiClock);
        remove_display_switch_callback(SwitchIn);
        for (int slot = 0; slot < kSlotCount; ++slot) Remove(slot);
    }
    if (player->mouse_obj >= 0 && player->mouse_obj < count) player->dialog[player->mouse_obj].flags &= ~D_GOTMOUSE;

    // This run's state is removed wherever it sits in the list.
    players.remove_if([player](const PlayerState& running) { return &running == player; });
    active_dialog = players.empty() ? nullptr : players.front().dialog;

    // The queue refers to the buffer that goes now.
    DiscardRects();
    DestroyBuffer();
    return result;
}

int DialogEngine::Run(int focus)
{
    // The mouse screen is restored only if no graphics mode was set during the run.
    BITMAP* const mouseScreen = _mouse_screen;
    const int modeCount = _gfx_mode_set_count;
    if (!is_same_bitmap(_mouse_screen, screen) && pointerShown) show_mouse(screen);

    PlayerState* player = InitDialog(focus);
    if (!player) OnOutOfMemory();
    // Ends on D_CLOSE from an entry or on Close.
    while (UpdateDialog(player) && !closing) {}
    if (_gfx_mode_set_count == modeCount && pointerShown) show_mouse(mouseScreen);
    return ShutdownDialog(player);
}

int DialogEngine::Popup(int focus)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool any = false;
    // Bounding box of entries with positive size. Example: (10, 10, 20, 20) and (50, 5, 10, 10)
    // give x1 10, y1 5, x2 60, y2 30, a 50x25 area.
    for (int i = 0; i < count; ++i) {
        const DIALOG& d = entries[i];
        if (d.w <= 0 || d.h <= 0) continue;
        x1 = any ? std::min(x1, d.x) : d.x;
        y1 = any ? std::min(y1, d.y) : d.y;
        x2 = any ? std::max(x2, d.x + d.w) : d.x + d.w;
        y2 = any ? std::max(y2, d.y + d.h) : d.y + d.h;
        any = true;
    }
    // Nothing on screen to save.
    if (!any) return Run(focus);
    // Moved from engine to screen coordinates.
    x1 += x;
    y1 += y;
    x2 += x;
    y2 += y;
    BitmapPtr saved(Checked(create_bitmap(x2 - x1, y2 - y1)));
    auto copy = [&](BITMAP* from, int fx, int fy, BITMAP* to, int tx, int ty) {
        if (pointerShown) scare_mouse();
        blit(from, to, fx, fy, tx, ty, x2 - x1, y2 - y1);
        if (pointerShown) unscare_mouse();
    };
    copy(screen, x1, y1, saved.get(), 0, 0);
    const int r = Run(focus);
    copy(saved.get(), 0, 0, screen, x1, y1);
    return r;
}

void DialogEngine::Close()
{
    closing = true;
    // The entry focused at close time, or -1 if none.
    result = FindFocus();
}

bool DialogEngine::IsClosing()
{
    return closing;
}

int DialogEngine::AddEntry(DIALOG_PROC proc, int x, int y, int w, int h, int fg, int bg, int key, int flags, int d1,
                           int d2, void* dp, void* dp2)
{
    // A full array returns count unchanged; callers compare it with the count before the call.
    if (count >= capacity - 1) return count;
    DIALOG& d = entries[count];
    d = DIALOG{};
    d.proc = proc;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    d.fg = fg;
    d.bg = bg;
    d.key = key;
    d.flags = flags;
    d.d1 = d1;
    d.d2 = d2;
    d.dp = dp;
    d.dp2 = dp2;
    // The next slot is reset to the terminator.
    entries[count + 1] = DIALOG{};
    return ++count;
}

int DialogEngine::HandleEvent(Widget*, int, int)
{
    return D_O_K;
}

void DialogEngine::EntryRemoved(int index)
{
    // Example: removing index 2 turns 2 into -1 and 5 into 4.
    auto follow = [index](int& obj) {
        if (obj == index)
            obj = -1;
        else if (obj > index)
            --obj;
    };
    for (PlayerState& player : players) {
        if (player.dialog != entries.get()) continue;
        follow(player.focus_obj);
        follow(player.mouse_obj);
        follow(player.obj);
    }
    // What Close remembered is the entry, wherever it moves; one that went is
    // no result.
    follow(result);
}
