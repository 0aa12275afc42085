/*
 * A later start of the app hands a configuration file to the instance already running, through an
 * InstanceChannel on a shared folder. The running side's onHandOver passes the file to
 * ConfigurationManager::loadConfigurationFromFile, and that load decides whether the start sees
 * handedOver or refused along with the reason. Each case runs the start on a worker thread while
 * this thread pumps messages so the holder can answer. It then checks the outcome, the reason, how
 * often the configuration was applied and whether an alert was left open.
 */
#include "config/ConfigurationManager.h"
#include "platform/InstanceChannel.h"
#include "support/CaseName.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace
{
struct HandedFileCase
{
    const char* name;
    const char* text; // nullptr: no file there
    const char* answer; // a part of the reason the start is given; nullptr: opened

    friend void PrintTo (const HandedFileCase& c, std::ostream* os) { *os << c.name; }
};

/** A running instance's channel that opens handed files as File > Open does, and a
    later start that hands one over. */
class HandedFile : public ::testing::TestWithParam<HandedFileCase>
{
protected:
    // Refused cases leave an alert open on the running side, so each modal is closed and the loop
    // turned so it is gone before the next case.
    void TearDown() override
    {
        // The running instance's alert for the user, closed unanswered.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);

        pumpMessages (50);
    }

    const TempFolder temporary;
    // Bound to the folder held by `temporary`, which must be declared first because members are
    // built in declaration order.
    const juce::File& folder = temporary.get();
};

TEST_P (HandedFile, IsAnsweredOkOnlyOnceParsedCheckedAndApplied)
{
    const auto& c = GetParam();
    ConfigurationManager manager (nullptr);
    int applied = 0;
    manager.onApplyConfiguration = [&applied] (const ConfigFile&)
    { ++applied; };

    InstanceChannel holder (folder);
    // The holder must claim first so that the start's channel on the same folder finds the claim
    // taken and hands over.
    ASSERT_EQ (holder.claim(), InstanceChannel::Claim::claimed);
    holder.onHandOver = [&manager] (const juce::File& file)
    { return manager.loadConfigurationFromFile (file); };
    holder.startListening();

    const auto file = folder.getChildFile ("handed.corvane");

    if (c.text != nullptr)
    {
        ASSERT_TRUE (file.replaceWithText (c.text));
    }

    auto start = std::async (std::launch::async, [this, file]
                             {
                                 InstanceChannel channel (folder);
                                 const auto outcome = channel.claimOrHandOver (file);
                                 return std::make_pair (outcome, channel.getProblem()); });

    // The start blocks until it is answered, and the holder answers through this thread's
    // messages, so they are pumped while it waits.
    while (start.wait_for (std::chrono::milliseconds (0)) != std::future_status::ready)
        pumpMessages (10);

    const auto [outcome, problem] = start.get();

    if (c.answer == nullptr)
    {
        EXPECT_EQ (outcome, InstanceChannel::Outcome::handedOver) << problem;
        EXPECT_EQ (applied, 1);
        EXPECT_EQ (manager.getCurrentFile(), file);
        return;
    }

    EXPECT_EQ (outcome, InstanceChannel::Outcome::refused);
    EXPECT_TRUE (problem.contains (c.answer)) << problem;
    EXPECT_TRUE (problem.contains (file.getFullPathName())) << problem;
    EXPECT_EQ (applied, 0);
    EXPECT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << "the running instance's user was not told";
}

INSTANTIATE_TEST_SUITE_P (
    Files,
    HandedFile,
    ::testing::Values (
        HandedFileCase { "Valid", R"(<AudioCorvaneConfiguration version="1" selectedOutputPair="1" outputGain="0.5"/>)", nullptr },
        HandedFileCase { "Missing", nullptr, "does not exist" },
        HandedFileCase { "BadXml", "<AudioCorvaneConfiguration version=\"1\"", "is not readable XML" },
        HandedFileCase { "WrongRoot", "<AudioCorvaneConfig version=\"1\"/>", "is not an Audio Corvane configuration (its root element is <AudioCorvaneConfig>)" },
        HandedFileCase { "FailsValidation", R"(<AudioCorvaneConfiguration version="1" outputGain="20"/>)", "contains invalid data: Invalid output gain: 20" }),
    CaseName {});
} // namespace
