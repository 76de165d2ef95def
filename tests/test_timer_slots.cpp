// The eight process-wide timer slots.
#include "support/allegro_env.h"
#include "toolkit/timers/timer_slots.h"

#include <gtest/gtest.h>

namespace {

// TearDown removes every slot and zeroes its tick count. Periods and counts are static and shared
// by every TimerSlots object, so without this one test's slots would still fill the table in the
// next test.
class TimerSlotsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (int slot = 0; slot < TimerSlots::kSlotCount; ++slot) {
            timers.Remove(slot);
            TimerSlots::tickCount[slot] = 0;
        }
    }
    TimerSlots timers;
};

// One minute is long enough that no tick is counted while a test runs, so the tests that use it
// see only slot allocation.
constexpr int kLongPeriodMs = 60000;

TEST_F(TimerSlotsTest, EightSlotsAndTheLowestFreeOneIsReused)
{
    // Install returns the lowest free slot, so on an empty table the n-th call gets slot n. The
    // ninth call finds no free slot and returns -1.
    for (int slot = 0; slot < TimerSlots::kSlotCount; ++slot) ASSERT_EQ(slot, timers.Install(kLongPeriodMs));
    EXPECT_EQ(-1, timers.Install(kLongPeriodMs));

    // Removing a slot sets its period back to 0, which marks it free. The next install then takes
    // 3 rather than a higher slot.
    timers.Remove(3);
    EXPECT_EQ(0, TimerSlots::period[3]);
    EXPECT_EQ(3, timers.Install(kLongPeriodMs));
    EXPECT_EQ(kLongPeriodMs, TimerSlots::period[3]);

    // Slots are shared by every object.
    TimerSlots other;
    // A second object sees the same full table, and what it removes is free for the first object.
    EXPECT_EQ(-1, other.Install(kLongPeriodMs));
    other.Remove(5);
    EXPECT_EQ(5, timers.Install(kLongPeriodMs));

    // Slots outside 0..7 and periods that are not positive do nothing.
    timers.Remove(8);
    timers.Remove(-1);
    EXPECT_EQ(-1, timers.SetTimer(8, 10));
    // Slot 0 is freed first, so Install(0) would land there if a zero period were accepted.
    // period[0] staying 0 shows it was refused.
    timers.Remove(0);
    EXPECT_EQ(-1, timers.Install(0));
    EXPECT_EQ(0, TimerSlots::period[0]);
}

TEST_F(TimerSlotsTest, PollDeliversEachPendingTickOnce)
{
    // Poll returns -1 and uses up one pending tick while the count is positive, and 0 once none
    // are left. Three ticks give three -1 results, then 0.
    TimerSlots::tickCount[2] = 3;
    EXPECT_EQ(-1, timers.Poll(2));
    EXPECT_EQ(-1, timers.Poll(2));
    EXPECT_EQ(-1, timers.Poll(2));
    EXPECT_EQ(0, timers.Poll(2));
    EXPECT_EQ(0, timers.Poll(1));
    EXPECT_EQ(0, timers.Poll(9));
}

TEST_F(TimerSlotsTest, EachSlotCountsItsOwnTicksAndKeepsThemAfterRemove)
{
    // Slot 0 ticks every 5 ms, about 20 times in 100 ms, and only 5 are required. Slot 1's
    // one-minute period shows that each count belongs to its own slot.
    ASSERT_EQ(0, timers.Install(5));
    ASSERT_EQ(1, timers.Install(kLongPeriodMs));
    rest(100);
    timers.Remove(0);
    const int counted = TimerSlots::tickCount[0];
    EXPECT_GE(counted, 5);
    EXPECT_EQ(0, TimerSlots::tickCount[1]);
    // No tick is added after Remove, but the ticks already counted stay.
    rest(30);
    EXPECT_EQ(counted, TimerSlots::tickCount[0]);

    // A new period changes the speed of an installed slot.
    EXPECT_EQ(0, timers.SetTimer(1, 5));
    EXPECT_EQ(5, TimerSlots::period[1]);
    rest(100);
    EXPECT_GE(TimerSlots::tickCount[1], 5);
}

}  // namespace

TEST_F(TimerSlotsTest, TheNextTickIsTheEarliestOfTheInstalledSlots)
{
    EXPECT_EQ(TimerSlots::kNever, TimerSlots::NextTickDue());
    const long long before = TimerSlots::Now();
    ASSERT_EQ(0, timers.Install(kLongPeriodMs));
    // Slot 1 is due 30,000,000 µs after its install, between the before and after readings. That
    // is earlier than slot 0's 60 s, so it decides NextTickDue.
    ASSERT_EQ(1, timers.Install(kLongPeriodMs / 2));
    const long long after = TimerSlots::Now();
    // Due half a period of slot 1 after its installation.
    constexpr long long kMicrosPerMs = 1000;
    EXPECT_GE(TimerSlots::NextTickDue(), before + kLongPeriodMs / 2 * kMicrosPerMs);
    EXPECT_LE(TimerSlots::NextTickDue(), after + kLongPeriodMs / 2 * kMicrosPerMs);
    // A counted tick moves the slot's next one on.
    TimerSlots::lastTick[1] = after + 7;
    EXPECT_EQ(after + 7 + kLongPeriodMs / 2 * kMicrosPerMs, TimerSlots::NextTickDue());
    timers.Remove(1);
    // With slot 1 gone, slot 0's one-minute period decides.
    EXPECT_GE(TimerSlots::NextTickDue(), before + kLongPeriodMs * kMicrosPerMs);
}
