#pragma once

#include <atomic>
#include <chrono>
#include <limits>

// Eight process-wide interval timers. Each slot has its own callback, run on
// Allegro's timer thread, that only counts a tick; the dialog loop turns the
// counted ticks into MSG_TIMER messages on its own thread (Poll). The table is
// shared: a timer installed through one object counts for all of them.
class TimerSlots {
public:
    static constexpr int kSlotCount = 8;

    // Ticks not yet delivered, per slot: the callbacks add, Poll takes.
    static std::atomic<int> tickCount[kSlotCount];
    // Period of each slot in milliseconds; 0 marks a free slot.
    static int period[kSlotCount];
    // When each slot last counted a tick (or was installed), on Now's clock:
    // the loop naps until the earliest next tick instead of polling.
    static std::atomic<long long> lastTick[kSlotCount];

    // A monotonic clock in microseconds, cheap enough for a timer callback.
    static long long Now()
    {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
    // When the earliest installed slot ticks next, on Now's clock; kNever
    // when no slot is installed.
    static constexpr long long kNever = std::numeric_limits<long long>::max();
    static long long NextTickDue();

    // Installs the lowest free slot with the period; the slot index, or -1
    // when all eight are in use, the period is not positive or Allegro refuses.
    int Install(int periodMs);
    // (Re)installs a slot with a new period: install_int's result, or -1 for
    // a slot outside 0..7 or a period that is not positive.
    int SetTimer(int slot, int periodMs);
    // Stops a slot and frees it; its pending ticks stay counted.
    void Remove(int slot);
    // -1 (and one tick fewer) when the slot has a tick due, else 0.
    int Poll(int slot);

private:
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
};
