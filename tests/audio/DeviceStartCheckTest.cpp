// Whether devices just reopened really started, judged by the blocks processed.

#include "audio/DeviceStartCheck.h"

#include <gtest/gtest.h>

namespace
{
using Verdict = DeviceStartCheck::Verdict;
const DeviceReturn::Awaited system { "JACK", "system", "system", 1, 2 };

TEST (DeviceStartCheck, BlocksSinceTheOpenMeanStartedElseOpenAgainUpToTheLimit)
{
    DeviceStartCheck check;
    EXPECT_EQ (check.check (0, "system", "system"), Verdict::nothingToCheck);

    check.arm (system, 100);
    EXPECT_EQ (check.check (101, "system", "system"), Verdict::started);
    EXPECT_EQ (check.check (101, "system", "system"), Verdict::nothingToCheck);

    check.arm (system, 100);

    for (int k = 0; k < DeviceStartCheck::maxOpensAgain; ++k)
    {
        EXPECT_EQ (check.check (100, "system", "system"), Verdict::openAgain);
        check.rearm (100);
    }

    EXPECT_EQ (check.check (100, "system", "system"), Verdict::givenUp);
    EXPECT_FALSE (check.isArmed());

    // A new return starts a new count.
    check.arm (system, 100);
    EXPECT_EQ (check.check (100, "system", "system"), Verdict::openAgain);
}

TEST (DeviceStartCheck, AnotherChoiceSinceTheOpenIsNotChecked)
{
    struct Case
    {
        const char* input;
        const char* output;
        Verdict expected;
    };

    const DeviceReturn::Awaited outputOnly { "JACK", "", "system", 1, -1 };

    for (const auto& c : { Case { "(No Device)", "system", Verdict::openAgain },
                           Case { "", "system", Verdict::openAgain },
                           Case { "Other", "system", Verdict::nothingToCheck },
                           Case { "(No Device)", "(No Device)", Verdict::nothingToCheck } })
    {
        DeviceStartCheck check;
        check.arm (outputOnly, 7);
        EXPECT_EQ (check.check (7, c.input, c.output), c.expected) << c.input << " / " << c.output;
    }
}
} // namespace
