#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

/** What waits to be sent to one browser. State messages are kept per address, the
    latest one only, in the order their addresses first came; meter frames are kept
    one, the latest. A client that falls behind therefore gets the newest state and
    the newest frame, and the backlog never grows past one message per address.
    [server thread] */
class WebOutbox final
{
public:
    /** More distinct addresses than any state has; past it new ones are dropped. */
    static constexpr size_t maxAddresses = 1024;

    struct Item
    {
        std::shared_ptr<const std::string> bytes;
        bool binary = false;
    };

    void pushText (const std::string& address, std::shared_ptr<const std::string> text);
    void pushMeterFrame (std::shared_ptr<const std::string> frame);

    bool isEmpty() const noexcept { return order.empty() && meterFrame == nullptr; }
    /** The next thing to send: state first, then the meter frame. */
    Item takeNext();

    size_t pendingTexts() const noexcept { return order.size(); }
    /** Meter frames overwritten before they were sent. */
    size_t droppedFrames() const noexcept { return dropped; }

private:
    std::deque<std::string> order;
    std::map<std::string, std::shared_ptr<const std::string>> latest;
    std::shared_ptr<const std::string> meterFrame;
    size_t dropped = 0;
};
