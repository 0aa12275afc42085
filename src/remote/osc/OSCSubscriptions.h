#pragma once

#include "remote/osc/OSCEndpoint.h"

#include <array>
#include <functional>

/** Clients that asked to be kept informed ("/subscribe") or sent meter frames
    ("/meters/subscribe"): each lives 10 s unless renewed, at most 16 of each kind.
    Fixed storage, so a meter tick reads it without allocating. [message thread]
*/
class OSCSubscriptions final
{
public:
    static constexpr int maxSubscribers = 16;
    static constexpr double lifetimeSeconds = 10.0;

    enum class Kind
    {
        state,
        meters
    };

    /** Seconds on a steady clock; tests pass their own. */
    using Clock = std::function<double()>;
    explicit OSCSubscriptions (Clock clockToUse = {});

    struct Live
    {
        const OSCEndpoint* first;
        int count;

        const OSCEndpoint* begin() const noexcept { return first; }
        const OSCEndpoint* end() const noexcept { return first + count; }
    };

    /** Registers the client for 10 s, or renews it. False when 16 others are live:
        the client then gets "/error" with tooManyText(). */
    bool subscribe (Kind kind, const OSCEndpoint& client);
    /** Ends a subscription; false when there was none. */
    bool unsubscribe (Kind kind, const OSCEndpoint& client);
    void clear();

    /** The subscribers still live now; expired ones are dropped first. */
    Live live (Kind kind);
    int count (Kind kind) { return live (kind).count; }

    /** "Too many subscribers (16)". */
    static juce::String tooManyText();

private:
    struct Set
    {
        std::array<OSCEndpoint, maxSubscribers> clients;
        std::array<double, maxSubscribers> expiry {};
        int size = 0;

        int find (const OSCEndpoint& client) const noexcept;
        void remove (int index) noexcept;
        void dropExpired (double now) noexcept;
    };

    Set& set (Kind kind) noexcept { return kind == Kind::state ? state : meters; }

    Clock clock;
    Set state, meters;
};
