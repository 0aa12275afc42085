/*
 * Guards web pairing with a six-digit PIN and keeps paired browsers only as SHA-256 hashes of
 * random tokens. pair checks a PIN under limits per address and overall, issues a token on
 * success, and counts each wrong PIN towards voiding the PIN until makeNewPin. State is read and
 * changed under one lock, and changed() is called after it is released.
 */
#include "remote/web/WebPairing.h"

#include <juce_cryptography/juce_cryptography.h>

#include <sys/random.h>

namespace
{
constexpr juce::int64 minute = 60 * 1000;

juce::int64 steadyMilliseconds()
{
    return (juce::int64) juce::Time::getMillisecondCounterHiRes();
}
} // namespace

WebPairing::WebPairing (Clock clockToUse)
    : clock (clockToUse ? std::move (clockToUse) : Clock (steadyMilliseconds))
{
}

bool WebPairing::fillRandom (void* buffer, size_t size) noexcept
{
    auto* bytes = static_cast<char*> (buffer);

    while (size > 0)
    {
        // getrandom may fill fewer bytes than asked, so the loop continues from where it stopped;
        // an interruption by a signal is retried, and any other failure gives false.
        const auto got = ::getrandom (bytes, size, 0);

        if (got <= 0)
        {
            if (got < 0 && errno == EINTR)
                continue;

            return false;
        }

        bytes += got;
        size -= (size_t) got;
    }

    return true;
}

juce::String WebPairing::randomPin()
{
    // Drawn below the largest multiple of a million, so every PIN is as likely.
    constexpr juce::uint32 limit = 4294000000u;
    juce::uint32 value = limit;

    while (value >= limit)
        if (! fillRandom (&value, sizeof (value)))
            return {};

    // A draw ending in 1234 gives "001234"; the empty PIN returned on failure makes pair answer
    // pinVoid.
    return juce::String (value % 1000000u).paddedLeft ('0', 6);
}

std::string WebPairing::randomToken()
{
    unsigned char bytes[16];

    if (! fillRandom (bytes, sizeof (bytes)))
        return {};

    // 16 bytes give 32 hex characters; an empty token means no random bytes were available.
    return juce::String::toHexString (bytes, (int) sizeof (bytes), 0).toStdString();
}

juce::String WebPairing::hashOf (const std::string& token)
{
    return juce::SHA256 (token.data(), token.size()).toHexString();
}

bool WebPairing::sameInConstantTime (const std::string& a, const std::string& b) noexcept
{
    // Every byte of the longer one is looked at, whatever differs first.
    const auto length = std::max (a.size(), b.size());
    unsigned difference = a.size() == b.size() ? 0u : 1u;

    // "abc" against "ab" already has difference 1 from the lengths, and the missing byte is read
    // as 0 rather than ending the loop.
    for (size_t i = 0; i < length; ++i)
        difference |= (unsigned) (unsigned char) (i < a.size() ? a[i] : 0) ^ (unsigned) (unsigned char) (i < b.size() ? b[i] : 0);

    return difference == 0;
}

bool WebPairing::isWellFormedPin (const juce::String& text)
{
    return text.length() == 6 && text.containsOnly ("0123456789");
}

//==============================================================================
void WebPairing::restore (const juce::String& savedPin, const juce::StringArray& tokenHashes)
{
    {
        const std::scoped_lock guard (lock);
        // A malformed saved PIN is replaced and then differs from savedPin, so changed() reports
        // the new one; only hashes of 64 lowercase hex characters are kept.
        pin = isWellFormedPin (savedPin) ? savedPin : randomPin();
        hashes.clear();

        for (const auto& hash : tokenHashes)
            if (hash.length() == 64 && hash.containsOnly ("0123456789abcdef"))
                hashes.push_back (hash.toStdString());

        failuresSincePin = 0;
    }

    if (savedPin != getPin())
        changed();
}

void WebPairing::makeNewPin()
{
    {
        const std::scoped_lock guard (lock);
        // A new PIN also forgets every pairing and every counted failure.
        pin = randomPin();
        hashes.clear();
        failuresByAddress.clear();
        recentFailures.clear();
        failuresSincePin = 0;
    }

    changed();
}

void WebPairing::forgetPairedPhones()
{
    {
        const std::scoped_lock guard (lock);
        hashes.clear();
    }

    changed();
}

juce::String WebPairing::getPin() const
{
    const std::scoped_lock guard (lock);
    return pin;
}

juce::StringArray WebPairing::getTokenHashes() const
{
    const std::scoped_lock guard (lock);
    juce::StringArray list;

    for (const auto& hash : hashes)
        list.add (hash);

    return list;
}

bool WebPairing::isPinVoid() const
{
    const std::scoped_lock guard (lock);
    return failuresSincePin >= beforePinVoid;
}

void WebPairing::forgetOld (juce::int64 now)
{
    const auto old = [now] (juce::int64 t)
    { return now - t >= minute; };

    recentFailures.erase (std::remove_if (recentFailures.begin(), recentFailures.end(), old), recentFailures.end());

    for (auto it = failuresByAddress.begin(); it != failuresByAddress.end();)
    {
        auto& times = it->second;
        times.erase (std::remove_if (times.begin(), times.end(), old), times.end());
        // Addresses left with no failures are removed, so the map does not keep every client ever
        // seen.
        it = times.empty() ? failuresByAddress.erase (it) : std::next (it);
    }
}

WebPairing::Attempt WebPairing::pair (const std::string& address, const std::string& candidate)
{
    Attempt attempt;

    {
        const std::scoped_lock guard (lock);
        const auto now = clock();
        forgetOld (now);

        // A void PIN is refused before the rate limits and before any comparison.
        if (failuresSincePin >= beforePinVoid || pin.isEmpty())
            return { Result::pinVoid, {} };

        const auto found = failuresByAddress.find (address);
        const auto fromAddress = found == failuresByAddress.end() ? 0 : (int) found->second.size();

        // Refused tries are not counted: a flood cannot push the PIN to void faster.
        if (fromAddress >= perAddressPerMinute || (int) recentFailures.size() >= overallPerMinute)
            return { Result::tooManyAttempts, {} };

        if (! sameInConstantTime (candidate, pin.toStdString()))
        {
            failuresByAddress[address].push_back (now);
            recentFailures.push_back (now);
            // Each wrong PIN counts once for its address, once overall and once towards voiding
            // the PIN.
            ++failuresSincePin;
            return { Result::wrongPin, {} };
        }

        attempt = { Result::paired, randomToken() };

        if (attempt.token.empty())
            return { Result::wrongPin, {} };

        // The oldest pairing goes first once there are many: the file stays small.
        if (hashes.size() >= maxPairedPhones)
            hashes.erase (hashes.begin());

        hashes.push_back (hashOf (attempt.token).toStdString());
    }

    changed();
    return attempt;
}

bool WebPairing::isPaired (const std::string& token) const
{
    if (token.empty())
        return false;

    const auto hash = hashOf (token).toStdString();
    const std::scoped_lock guard (lock);
    auto found = false;

    for (const auto& known : hashes)
        found = sameInConstantTime (hash, known) || found;

    return found;
}

void WebPairing::changed()
{
    if (onChanged)
        onChanged();
}
