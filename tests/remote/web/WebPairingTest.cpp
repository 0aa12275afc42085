/*
 * Tests pairing by PIN in WebPairing. Wrong PINs are limited per address and across all addresses
 * within a minute, and too many wrong tries void the PIN. Tokens are kept only as hashes, and
 * changes are announced. Rig fixes the PIN with restore and feeds a millisecond clock from its now
 * field; guess sends wrong PINs and asserts that each is counted as wrong, not refused.
 */
#include "remote/web/WebPairing.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/** A pairing on a clock the test moves, with a known PIN. */
struct Rig
{
    Rig() { pairing.restore ("123456", {}); }

    WebPairing::Result tryPin (const std::string& address, const std::string& pin) { return pairing.pair (address, pin).result; }

    /** Wrong PINs from one address each, cycling through as many addresses as given. */
    void guess (int times, int addresses = 1)
    {
        for (int i = 0; i < times; ++i)
            ASSERT_EQ (tryPin ("10.0.0." + std::to_string (i % addresses), "000000"), WebPairing::Result::wrongPin) << i;
    }

    juce::int64 now = 1000000;
    WebPairing pairing { [this]
                         { return now; } };
};

using Result = WebPairing::Result;

TEST (WebPairing, TheSixthWrongPinFromOneAddressWithinAMinuteIsRefusedUntilTheMinuteIsOver)
{
    Rig rig;
    rig.guess (5);
    EXPECT_EQ (rig.tryPin ("10.0.0.0", "123456"), Result::tooManyAttempts) << "even the right PIN";
    EXPECT_EQ (rig.tryPin ("10.0.0.9", "123456"), Result::paired) << "another address is not held up";

    // The block lasts a full 60000 ms after the tries: at 59999 the attempt is still refused, and
    // at 60000 the PIN is checked again.
    rig.now += 59999;
    EXPECT_EQ (rig.tryPin ("10.0.0.0", "000000"), Result::tooManyAttempts);
    rig.now += 1;
    EXPECT_EQ (rig.tryPin ("10.0.0.0", "000000"), Result::wrongPin);
}

TEST (WebPairing, AtMostTwentyWrongPinsAMinuteAreTakenFromAllAddressesTogether)
{
    Rig rig;
    // Two wrong tries from each of ten addresses stay under the per-address limit yet reach the
    // shared twenty, so a new address with the right PIN is refused until the minute has passed.
    rig.guess (20, 10);
    EXPECT_EQ (rig.tryPin ("10.0.0.99", "123456"), Result::tooManyAttempts);
    rig.now += 60000;
    EXPECT_EQ (rig.tryPin ("10.0.0.99", "123456"), Result::paired);
}

TEST (WebPairing, AHundredWrongPinsVoidThePinUntilANewOne)
{
    Rig rig;

    // Twenty wrong tries a minute from four addresses, five each, stay within both limits for five
    // minutes: 100 wrong PINs in all, which voids the PIN.
    for (int minute = 0; minute < 5; ++minute, rig.now += 60000)
        rig.guess (20, 4);

    EXPECT_TRUE (rig.pairing.isPinVoid());
    EXPECT_EQ (rig.tryPin ("10.0.0.50", "123456"), Result::pinVoid);

    rig.pairing.makeNewPin();
    EXPECT_FALSE (rig.pairing.isPinVoid());
    EXPECT_EQ (rig.tryPin ("10.0.0.50", rig.pairing.getPin().toStdString()), Result::paired);
}

TEST (WebPairing, RefusedTriesDoNotCountTowardsVoid)
{
    Rig rig;
    rig.guess (5);

    // After five wrong tries the next 200 are refused and not counted, so the PIN stays valid.
    for (int i = 0; i < 200; ++i)
        rig.tryPin ("10.0.0.0", "000000");

    EXPECT_FALSE (rig.pairing.isPinVoid());
}

TEST (WebPairing, ATokenIsKeptAsItsHashAndSurvivesARestartButNotForgetting)
{
    Rig rig;
    const auto attempt = rig.pairing.pair ("10.0.0.1", "123456");
    ASSERT_EQ (attempt.result, Result::paired);
    // The token is 32 characters and the stored hash 64. The hash must not contain the token, and
    // neither a shortened token nor an empty string pairs.
    ASSERT_EQ (attempt.token.size(), 32u) << "128 bits in hex";
    EXPECT_TRUE (rig.pairing.isPaired (attempt.token));
    EXPECT_FALSE (rig.pairing.isPaired (attempt.token.substr (1)));
    EXPECT_FALSE (rig.pairing.isPaired (""));

    const auto hashes = rig.pairing.getTokenHashes();
    ASSERT_EQ (hashes.size(), 1);
    EXPECT_EQ (hashes[0].length(), 64);
    EXPECT_FALSE (hashes[0].contains (attempt.token));

    // A fresh instance restored with the same PIN and hashes accepts the old token; forgetting
    // paired phones drops the token but keeps the PIN, and a new PIN drops it too.
    WebPairing restarted;
    restarted.restore ("123456", hashes);
    EXPECT_TRUE (restarted.isPaired (attempt.token));

    restarted.forgetPairedPhones();
    EXPECT_FALSE (restarted.isPaired (attempt.token));
    EXPECT_EQ (restarted.getPin(), "123456");

    rig.pairing.makeNewPin();
    EXPECT_FALSE (rig.pairing.isPaired (attempt.token));
}

TEST (WebPairing, PinsAndTokensAreFreshSixDigitsAndSixteenBytes)
{
    std::set<juce::String> pins;
    std::set<std::string> tokens;

    for (int i = 0; i < 200; ++i)
    {
        const auto pin = WebPairing::randomPin();
        ASSERT_TRUE (WebPairing::isWellFormedPin (pin)) << pin;
        pins.insert (pin);
        tokens.insert (WebPairing::randomToken());
    }

    // A few repeats are allowed among 200 random six-digit PINs, but none among the tokens.
    EXPECT_GT (pins.size(), 190u);
    EXPECT_EQ (tokens.size(), 200u);

    // A malformed saved PIN is replaced, a saved hash that is no hash is dropped.
    WebPairing pairing;
    pairing.restore ("12a456", { "not a hash" });
    EXPECT_TRUE (WebPairing::isWellFormedPin (pairing.getPin()));
    EXPECT_NE (pairing.getPin(), "12a456");
    EXPECT_TRUE (pairing.getTokenHashes().isEmpty());
}

TEST (WebPairing, ConstantTimeComparisonIsStillAComparison)
{
    struct Row
    {
        std::string a, b;
        bool same;
    };

    // Rows cover equal strings, different strings, length mismatches either way, two empty
    // strings, and an embedded NUL that makes the lengths differ.
    for (const auto& row : { Row { "123456", "123456", true }, Row { "123456", "123457", false }, Row { "12345", "123456", false }, Row { "123456", "12345", false }, Row { "", "", true }, Row { "", "0", false }, Row { std::string ("1\0", 2), "1", false } })
        EXPECT_EQ (WebPairing::sameInConstantTime (row.a, row.b), row.same) << row.a << " / " << row.b;
}

TEST (WebPairing, ChangesAreAnnounced)
{
    Rig rig;
    int changes = 0;
    rig.pairing.onChanged = [&changes]
    { ++changes; };

    // A wrong PIN is not announced; a successful pairing, forgetting and a new PIN each are, three
    // in all.
    rig.guess (1);
    EXPECT_EQ (changes, 0);
    rig.pairing.pair ("10.0.0.1", "123456");
    EXPECT_EQ (changes, 1);
    rig.pairing.forgetPairedPhones();
    rig.pairing.makeNewPin();
    EXPECT_EQ (changes, 3);
}
} // namespace
