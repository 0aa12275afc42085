/*
 * Implements the coalescing queue: a text replaces its address's waiting text in place, and
 * takeNext drains texts in first-push order before the single meter frame.
 */
#include "remote/web/WebOutbox.h"

void WebOutbox::pushText (const std::string& address, std::shared_ptr<const std::string> text)
{
    auto found = latest.find (address);

    if (found != latest.end())
    {
        // A replaced text keeps its address's original place in the queue.
        found->second = std::move (text);
        return;
    }

    if (latest.size() >= maxAddresses)
        return;

    order.push_back (address);
    latest.emplace (address, std::move (text));
}

void WebOutbox::pushMeterFrame (std::shared_ptr<const std::string> frame)
{
    if (meterFrame != nullptr)
        ++dropped;

    meterFrame = std::move (frame);
}

WebOutbox::Item WebOutbox::takeNext()
{
    if (! order.empty())
    {
        auto found = latest.find (order.front());
        Item item { std::move (found->second), false };
        latest.erase (found);
        order.pop_front();
        return item;
    }

    // Moving out leaves meterFrame null, so the outbox reads empty once the texts are drained too.
    return { std::move (meterFrame), true };
}
