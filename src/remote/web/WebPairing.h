#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

/** The web remote's pairing: the six-digit PIN, the paired phones' tokens (kept as
    their SHA-256 only), and the limits on guessing: five wrong PINs a minute from
    one address, twenty a minute from everyone together, and a hundred in all before
    the PIN is void until a new one is made. Randomness comes from getrandom(2).
    Safe to call from any thread. */
class WebPairing final
{
public:
    /** Milliseconds on a steady clock; tests move it. */
    using Clock = std::function<juce::int64()>;

    enum class Result
    {
        paired,
        wrongPin,
        tooManyAttempts,
        pinVoid
    };

    struct Attempt
    {
        Result result = Result::wrongPin;
        /** The new token, 32 hex digits, when paired. */
        std::string token;
    };

    static constexpr int perAddressPerMinute = 5;
    static constexpr int overallPerMinute = 20;
    static constexpr int beforePinVoid = 100;
    static constexpr size_t maxPairedPhones = 64;

    explicit WebPairing (Clock clockToUse = {});

    /** The PIN and token hashes a session kept; an empty or malformed PIN is made anew. */
    void restore (const juce::String& pin, const juce::StringArray& tokenHashes);
    /** A new PIN; every paired phone is forgotten and the PIN counts are cleared. */
    void makeNewPin();
    void forgetPairedPhones();

    juce::String getPin() const;
    juce::StringArray getTokenHashes() const;
    bool isPinVoid() const;

    /** One try of a PIN from an address. */
    Attempt pair (const std::string& address, const std::string& pin);
    /** Whether the token is one a phone was given (compared in constant time). */
    bool isPaired (const std::string& token) const;

    /** The PIN or the tokens changed (called on the thread that changed them). */
    std::function<void()> onChanged;

    static juce::String hashOf (const std::string& token);
    static bool sameInConstantTime (const std::string& a, const std::string& b) noexcept;
    /** Fills the buffer from getrandom(2); false when the kernel gave too little. */
    static bool fillRandom (void* buffer, size_t size) noexcept;
    static juce::String randomPin();
    static std::string randomToken();
    static bool isWellFormedPin (const juce::String& pin);

private:
    void forgetOld (juce::int64 now);
    void changed();

    Clock clock;
    mutable std::mutex lock;
    juce::String pin;
    std::vector<std::string> hashes;
    std::map<std::string, std::vector<juce::int64>> failuresByAddress;
    std::vector<juce::int64> recentFailures;
    int failuresSincePin = 0;
};
