// Whether devices just reopened really started, judged by the blocks processed.

#include "audio/DeviceStartCheck.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Verdict = DeviceStartCheck::Verdict;
// The awaited return used by most cases: a JACK device named system on both input and output.
const DeviceReturn::Awaited system { "JACK", "system", "system", 1, 2 };

TEST (DeviceStartCheck, BlocksSinceTheOpenMeanStartedElseOpenAgainUpToTheLimit)
{
    DeviceStartCheck check;
    // With nothing armed, a check reports nothingToCheck. Once armed at 100 blocks, one more
    // processed block means started, and the check then disarms itself.
    EXPECT_EQ (check.check (0, 0.0, "system", "system"), Verdict::nothingToCheck);

    check.arm (system, 100, 0.0);
    EXPECT_EQ (check.check (101, 0.0, "system", "system"), Verdict::started);
    EXPECT_EQ (check.check (101, 0.0, "system", "system"), Verdict::nothingToCheck);

    check.arm (system, 100, 0.0);

    // With the count stuck at 100, each check asks for another open, and each rearm records it.
    // After maxOpensAgain of them the next check gives up, yet it stays armed.
    for (int k = 0; k < DeviceStartCheck::maxOpensAgain; ++k)
    {
        EXPECT_EQ (check.check (100, 0.0, "system", "system"), Verdict::openAgain);
        check.rearm (100, 0.0);
    }

    EXPECT_FALSE (check.hasGivenUp());
    EXPECT_EQ (check.check (100, 0.0, "system", "system"), Verdict::givenUp);
    EXPECT_TRUE (check.hasGivenUp());
    EXPECT_TRUE (check.isArmed()) << "it keeps trying";

    // A new return starts a new count.
    check.arm (system, 100, 0.0);
    EXPECT_FALSE (check.hasGivenUp());
    EXPECT_EQ (check.check (100, 0.0, "system", "system"), Verdict::openAgain);
}

TEST (DeviceStartCheck, AnotherChoiceSinceTheOpenIsNotChecked)
{
    struct Case
    {
        const char* input;
        const char* output;
        Verdict expected;
    };

    // Awaits only an output; the input name is empty.
    const DeviceReturn::Awaited outputOnly { "JACK", "", "system", 1, -1 };

    // An input shown as "(No Device)" or empty still matches an output-only return, so the stalled
    // count asks for an open. Another input, or no output, counts as a new choice and ends the
    // check.
    for (const auto& c : { Case { "(No Device)", "system", Verdict::openAgain },
                           Case { "", "system", Verdict::openAgain },
                           Case { "Other", "system", Verdict::nothingToCheck },
                           Case { "(No Device)", "(No Device)", Verdict::nothingToCheck } })
    {
        DeviceStartCheck check;
        check.arm (outputOnly, 7, 0.0);
        EXPECT_EQ (check.check (7, 0.0, c.input, c.output), c.expected) << c.input << " / " << c.output;
    }
}

//==============================================================================
/** A device that never calls back, checked once a second as the coordinator does;
    every open it is asked for is made. */
struct NeverStarts
{
    /** Ticks, counted from 1 a second after the return, at which it asked for an open. */
    std::vector<int> runFor (int ticks, const char* shownInput = "system")
    {
        std::vector<int> opens;

        for (int tick = 1; tick <= ticks; ++tick)
        {
            // One check per simulated second, with time in milliseconds; blocks never advance, so
            // the device never looks started.
            const auto verdict = check.check (blocks, 1000.0 * tick, shownInput, "system");
            verdicts.push_back (verdict);

            if (verdict == Verdict::openAgain)
            {
                opens.push_back (tick);
                // Rearmed after each open, which restarts the timing from this tick.
                check.rearm (blocks, 1000.0 * tick);
            }
        }

        return opens;
    }

    // The members, log included, exist before this body runs, so anything arm logs is captured.
    NeverStarts() { check.arm (system, blocks, 0.0); }

    LogCapture log;
    DeviceStartCheck check;
    std::uint64_t blocks = 100;
    std::vector<Verdict> verdicts;
};

TEST (DeviceStartCheck, AfterGivingUpItOpensAgainEveryFiveSecondsUntilStarted)
{
    NeverStarts device;

    // There are three quick opens at ticks 1 to 3 and a give-up at tick 4 without an open. After
    // that it reopens every five seconds from the last open: 8, 13 and 18. The log counts match
    // whole lines, since the bare "did not start" counts once although the reopen lines start with
    // it.
    EXPECT_EQ (device.runFor (20), (std::vector<int> { 1, 2, 3, 8, 13, 18 }));
    EXPECT_EQ (device.verdicts[3], Verdict::givenUp);
    EXPECT_EQ (device.verdicts[4], Verdict::waiting);
    EXPECT_TRUE (device.check.hasGivenUp());
    EXPECT_EQ (device.log.count ("Audio device 'system' did not start - opening it again"), 3);
    EXPECT_EQ (device.log.count ("Audio device 'system' did not start"), 1);
    EXPECT_EQ (device.log.count ("Audio device 'system' still did not start - opening it again"), 3);

    device.blocks = 101; // the last open ran
    // One processed block is enough: the check clears its given-up state, disarms and logs the
    // start once.
    EXPECT_EQ (device.check.check (101, 21000.0, "system", "system"), Verdict::started);
    EXPECT_FALSE (device.check.hasGivenUp());
    EXPECT_FALSE (device.check.isArmed());
    EXPECT_EQ (device.log.count ("Audio device 'system' started"), 1);
}

TEST (DeviceStartCheck, AnotherChoiceEndsTheSlowOpens)
{
    NeverStarts device;
    device.runFor (10);
    ASSERT_TRUE (device.check.hasGivenUp());

    // Showing another input after giving up stops the reopens at once and clears the given-up
    // state without logging a start.
    EXPECT_EQ (device.runFor (20, "Other"), std::vector<int> {});
    EXPECT_EQ (device.verdicts.back(), Verdict::nothingToCheck);
    EXPECT_FALSE (device.check.hasGivenUp());
    EXPECT_EQ (device.log.count ("Audio device 'system' started"), 0);
}
} // namespace
