/*
 * Tests WebOutbox, a per-browser queue that keeps only the latest meter frame and the latest text
 * for each address. It counts dropped frames and hands out texts before the meter frame. drain
 * empties it through takeNext, marking binary items with a "meters " prefix.
 */
#include "remote/web/WebOutbox.h"

#include <gtest/gtest.h>

namespace
{
std::shared_ptr<const std::string> bytes (const std::string& text) { return std::make_shared<const std::string> (text); }

std::vector<std::string> drain (WebOutbox& outbox)
{
    std::vector<std::string> sent;

    while (! outbox.isEmpty())
    {
        const auto item = outbox.takeNext();
        sent.push_back ((item.binary ? "meters " : "") + *item.bytes);
    }

    return sent;
}

TEST (WebOutbox, ASlowBrowserGetsOnlyTheLatestMeterFrame)
{
    WebOutbox outbox;

    // 1000 frames are pushed with nothing taken, so 999 are dropped and only the last is left.
    for (int frame = 0; frame < 1000; ++frame)
        outbox.pushMeterFrame (bytes (std::to_string (frame)));

    EXPECT_EQ (outbox.droppedFrames(), 999u);
    EXPECT_EQ (drain (outbox), std::vector<std::string> ({ "meters 999" }));
}

TEST (WebOutbox, ASlowBrowserGetsTheLatestStateOfEachAddressInTheOrderTheyFirstCame)
{
    WebOutbox outbox;
    outbox.pushMeterFrame (bytes ("m1"));

    for (int i = 0; i < 1000; ++i)
    {
        // Two addresses updated 1000 times keep two entries, holding gain 999 and dim 999 % 2 = 1,
        // in the order they were first pushed.
        outbox.pushText ("/status/gain", bytes ("gain " + std::to_string (i)));
        outbox.pushText ("/status/dim", bytes ("dim " + std::to_string (i % 2)));
    }

    EXPECT_EQ (outbox.pendingTexts(), 2u);
    EXPECT_EQ (drain (outbox), std::vector<std::string> ({ "gain 999", "dim 1", "meters m1" })) << "state goes before meters";

    // Once sent, an address queues again.
    outbox.pushText ("/status/gain", bytes ("gain again"));
    EXPECT_EQ (drain (outbox), std::vector<std::string> ({ "gain again" }));
}

TEST (WebOutbox, TheBacklogIsBoundedWhateverTheAddresses)
{
    WebOutbox outbox;

    // Three times maxAddresses distinct addresses still leave only maxAddresses pending.
    for (size_t i = 0; i < WebOutbox::maxAddresses * 3; ++i)
        outbox.pushText ("/x/" + std::to_string (i), bytes ("x"));

    EXPECT_EQ (outbox.pendingTexts(), WebOutbox::maxAddresses);
}
} // namespace
