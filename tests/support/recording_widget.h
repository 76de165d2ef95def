#pragma once

// A widget and a dialog that write down every message they get, for tests of
// the widget framework that assert on the sequence of messages.
#include "toolkit/core/dialog.h"
#include "toolkit/core/widget.h"

#include <algorithm>
#include <vector>

namespace testenv {

// Not a GUI message: marks a SetSkin call in the log.
constexpr int kSetSkinCall = 1000;

struct Event {
    const void* who;  // widget or dialog that got it
    int msg;
    int arg;
    bool operator==(const Event& o) const { return who == o.who && msg == o.msg && arg == o.arg; }
};

class EventLog {
public:
    void Add(const void* who, int msg, int arg) { events.push_back({who, msg, arg}); }
    void Clear() { events.clear(); }
    // The events of one receiver, optionally only of one message.
    std::vector<Event> Of(const void* who, int msg = -1) const
    {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.who == who && (msg < 0 || e.msg == msg)) out.push_back(e);
        return out;
    }
    int Count(const void* who, int msg) const { return static_cast<int>(Of(who, msg).size()); }
    // The messages one receiver got, leaving out the ones every pass sends.
    std::vector<int> Messages(const void* who) const
    {
        std::vector<int> out;
        for (const Event& e : events)
            if (e.who == who && e.msg != MSG_IDLE && e.msg != MSG_TICK) out.push_back(e.msg);
        return out;
    }
    std::vector<Event> events;
};

class RecordingWidget : public Widget {
public:
    explicit RecordingWidget(EventLog& log) : log_(log) {}

    bool acceptsFocus = false;  // MsgWantFocus answer
    bool usesChars = false;     // MsgChar / MsgUChar / MsgXChar answer
    bool closeOnIdle = false;   // asks its dialog to Close on MsgIdle

    void MsgStart() override
    {
        Note(MSG_START);
        Widget::MsgStart();
    }
    void MsgEnd() override
    {
        Note(MSG_END);
        Widget::MsgEnd();
    }
    void MsgDraw() override
    {
        Note(MSG_DRAW);
        Widget::MsgDraw();
    }
    void MsgClick() override
    {
        Note(MSG_CLICK);
        Widget::MsgClick();
    }
    void MsgDClick() override
    {
        Note(MSG_DCLICK);
        Widget::MsgDClick();
    }
    void MsgKey() override
    {
        Note(MSG_KEY);
        Widget::MsgKey();
    }
    bool MsgChar(int c) override
    {
        Note(MSG_CHAR, c);
        Widget::MsgChar(c);
        return usesChars;
    }
    bool MsgUChar(int c) override
    {
        Note(MSG_UCHAR, c);
        Widget::MsgUChar(c);
        return usesChars;
    }
    bool MsgXChar(int c) override
    {
        Note(MSG_XCHAR, c);
        Widget::MsgXChar(c);
        return usesChars;
    }
    bool MsgWantFocus() override
    {
        Note(MSG_WANTFOCUS);
        return acceptsFocus;
    }
    void MsgGotFocus() override
    {
        Note(MSG_GOTFOCUS);
        Widget::MsgGotFocus();
    }
    void MsgLostFocus() override
    {
        Note(MSG_LOSTFOCUS);
        Widget::MsgLostFocus();
    }
    void MsgGotMouse() override
    {
        Note(MSG_GOTMOUSE);
        Widget::MsgGotMouse();
    }
    void MsgLostMouse() override
    {
        Note(MSG_LOSTMOUSE);
        Widget::MsgLostMouse();
    }
    void MsgIdle() override
    {
        Note(MSG_IDLE);
        if (closeOnIdle && GetParent()) GetParent()->Close();
    }
    void MsgWheel(int delta) override
    {
        Note(MSG_WHEEL, delta);
        Widget::MsgWheel(delta);
    }
    void MsgLPress() override
    {
        Note(MSG_LPRESS);
        Widget::MsgLPress();
    }
    void MsgLRelease() override
    {
        Note(MSG_LRELEASE);
        Widget::MsgLRelease();
    }
    void MsgMPress() override
    {
        Note(MSG_MPRESS);
        Widget::MsgMPress();
    }
    void MsgMRelease() override
    {
        Note(MSG_MRELEASE);
        Widget::MsgMRelease();
    }
    void MsgRPress() override
    {
        Note(MSG_RPRESS);
        Widget::MsgRPress();
    }
    void MsgRRelease() override
    {
        Note(MSG_RRELEASE);
        Widget::MsgRRelease();
    }
    void MsgTimer(int slot) override
    {
        Note(MSG_TIMER, slot);
        Widget::MsgTimer(slot);
    }
    void MsgTick() override { Note(MSG_TICK); }
    void MsgOther(int msg) override { Note(msg); }
    void SetSkin(Skin* skin) override
    {
        Note(kSetSkinCall);
        Widget::SetSkin(skin);
    }

private:
    void Note(int msg, int arg = 0) { log_.Add(this, msg, arg); }
    EventLog& log_;
};

// A dialog that writes down the events its widgets forward to it.
class RecordingDialog : public Dialog {
public:
    RecordingDialog(int n, EventLog& log) : Dialog(n), log_(log) {}
    int HandleEvent(Widget* from, int msg, int arg) override
    {
        log_.Add(this, msg, arg);
        forwardedFrom.push_back(from);
        return Dialog::HandleEvent(from, msg, arg);
    }
    std::vector<const Widget*> forwardedFrom;

private:
    EventLog& log_;
};

}  // namespace testenv
