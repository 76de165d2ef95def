/*
 * Keeps eight interval timers in static tables that every TimerSlots object shares. Install and
 * SetTimer stamp lastTick, pass the slot's own callback to install_int and record the period. The
 * callback, on Allegro's timer thread, adds to tickCount and restamps lastTick. Poll takes one
 * counted tick at a time, and NextTickDue reads period and lastTick.
 */
#include "toolkit/timers/timer_slots.h"

#include <allegro.h>

#include <algorithm>

// Static storage starts at zero, so every slot begins free.
std::atomic<int> TimerSlots::tickCount[TimerSlots::kSlotCount];
int TimerSlots::period[TimerSlots::kSlotCount];
std::atomic<long long> TimerSlots::lastTick[TimerSlots::kSlotCount];

namespace {

// install_int tells timers apart by their callback, so every slot needs a
// function of its own; each only counts its own ticks.
template <int Slot>
void CountTick()
{
    TimerSlots::tickCount[Slot].fetch_add(1, std::memory_order_relaxed);
    TimerSlots::lastTick[Slot].store(TimerSlots::Now(), std::memory_order_relaxed);
}

using TimerCallback = void (*)();

constexpr TimerCallback kCallbacks[TimerSlots::kSlotCount] = {
    CountTick<0>, CountTick<1>, CountTick<2>, CountTick<3>, CountTick<4>, CountTick<5>, CountTick<6>, CountTick<7>,
};

}  // namespace

int TimerSlots::Install(int periodMs)
{
    if (periodMs <= 0) return -1;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (period[slot] != 0) continue;
        lastTick[slot] = Now();
        // A refused slot keeps period 0 and stays free.
        if (install_int(kCallbacks[slot], periodMs) != 0) return -1;
        period[slot] = periodMs;
        return slot;
    }
    return -1;
}

int TimerSlots::SetTimer(int slot, int periodMs)
{
    if (!ValidSlot(slot) || periodMs <= 0) return -1;
    lastTick[slot] = Now();
    const int installed = install_int(kCallbacks[slot], periodMs);
    // install_int given a callback that is already installed changes its period, so this also
    // retimes a running slot; a failure leaves period as it was.
    if (installed == 0) period[slot] = periodMs;
    return installed;
}

void TimerSlots::Remove(int slot)
{
    if (!ValidSlot(slot)) return;
    remove_int(kCallbacks[slot]);
    period[slot] = 0;
}

int TimerSlots::Poll(int slot)
{
    if (!ValidSlot(slot)) return 0;
    int pending = tickCount[slot].load(std::memory_order_relaxed);
    while (pending > 0) {
        // On failure, compare_exchange_weak reloads pending, so a tick counted meanwhile just
        // retries. The loop stops at 0, so the count never drops below it; pending 3 leaves 2 and
        // returns -1.
        if (tickCount[slot].compare_exchange_weak(pending, pending - 1, std::memory_order_relaxed)) return -1;
    }
    return 0;
}

long long TimerSlots::NextTickDue()
{
    constexpr long long kMicrosPerMs = 1000;
    long long due = kNever;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (period[slot] <= 0) continue;
        // Periods are in milliseconds and stamps in microseconds: a stamp of 5,000,000 and a 16 ms
        // period give 5,016,000.
        due = std::min(due, lastTick[slot].load(std::memory_order_relaxed) + period[slot] * kMicrosPerMs);
    }
    return due;
}
