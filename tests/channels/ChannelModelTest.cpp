/*
 * Tests ChannelModel, which builds its channel list from a device's channel names and the custom
 * names in a SetupRecord. It also tracks at most one selected index and reports changes through
 * callbacks. The Channels fixture records every callback. It then loads a device and forgets what
 * that load reported, so each test sees only its own events. A shown name is the custom name when
 * one is stored, even an empty one, otherwise the device's name, otherwise "Input N".
 */
#include "channels/ChannelModel.h"
#include "support/CaseName.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// Only channel 1 has a device name; the blank ones show the fallback "Input N".
const juce::StringArray eight { "", "Mic 2", "", "", "", "", "", "" };
const juce::StringArray four { "In 1", "In 2", "In 3", "In 4" };
const juce::StringArray one { "Solo" };

/** The model over a session record, recording what it reports. */
struct Channels
{
    explicit Channels (const juce::StringArray& device = eight)
    {
        model.onChannelsWillChange = [this]
        { events.add ("will"); };
        model.onChannelsChanged = [this]
        { events.add ("changed " + juce::String (model.getNumChannels())); };
        model.onSelectionChanged = [this] (int index, ChangeOrigin)
        { selections.push_back (index); };
        model.onNameChanged = [this] (int index, const juce::String& name, ChangeOrigin)
        { events.add ("name " + juce::String (index) + " " + name); };
        model.onNamesCleared = [this] (const juce::StringArray& names)
        { clearedNames = names; };
        // The device is loaded before forget, so the events it raises are cleared before the test
        // starts.
        model.setDeviceChannels (device);
        forget();
    }

    void forget()
    {
        events.clear();
        selections.clear();
    }

    SetupRecord setup;
    // The model is declared after setup, so setup exists before the model is built with it.
    ChannelModel model { setup };
    juce::StringArray events;
    std::vector<int> selections;
    juce::StringArray clearedNames;
};

TEST (ChannelModel, NamesComeFromCustomNamesThenTheDeviceThenTheNumber)
{
    Channels c;
    c.setup.trackNames[0] = "Kick";
    c.setup.trackNames[2] = ""; // shown as the number alone
    // Index 40 has no channel among the eight, yet its name is kept.
    c.setup.trackNames[40] = "Not on this device";

    c.model.setDeviceChannels (eight);

    // Channel 2's stored empty name wins over the fallback "Input 3", and channel 1 falls back to
    // its device name.
    EXPECT_EQ (c.model.getShownNames(), juce::StringArray ({ "Kick", "Mic 2", "", "Input 4", "Input 5", "Input 6", "Input 7", "Input 8" }));
    // Three entries, 0, 2 and 40, remain: names with no channel on this device are not pruned.
    EXPECT_EQ (c.setup.trackNames.size(), 3u);
    EXPECT_EQ (c.events, juce::StringArray ({ "will", "changed 8" }));
}

TEST (ChannelModel, WithoutADeviceThereAreNoChannelsAndTheSelectionStays)
{
    Channels c;
    c.model.click (1);
    c.forget();

    // std::nullopt stands for no device at all, which differs from a device with no channel names.
    c.model.setDeviceChannels (std::nullopt);

    EXPECT_EQ (c.model.getNumChannels(), 0);
    EXPECT_EQ (c.model.getSelectedIndex(), 1);
    EXPECT_TRUE (c.selections.empty());
    EXPECT_EQ (c.model.getInputLabel(), "No Input Selected");
}

//==============================================================================
struct SelectionCase
{
    const char* name;
    juce::StringArray device;
    int startSelection;
    std::function<void (ChannelModel&)> action;
    int expected;

    friend void PrintTo (const SelectionCase& c, std::ostream* os) { *os << c.name; }
};

class SelectionRules : public ::testing::TestWithParam<SelectionCase>
{
};

TEST_P (SelectionRules, TakeOneChannelAndReportIt)
{
    const auto& c = GetParam();
    Channels f (c.device);

    // A start selection of −1 means the case begins with nothing selected.
    if (c.startSelection >= 0)
        f.model.click (c.startSelection);

    f.forget();
    c.action (f.model);

    EXPECT_EQ (f.model.getSelectedIndex(), c.expected);
    // Exactly one selection report is expected, carrying the new index.
    EXPECT_EQ (f.selections, std::vector<int> ({ c.expected }));
}

const auto previous = [] (ChannelModel& m)
{ m.selectPrevious(); };
const auto next = [] (ChannelModel& m)
{ m.selectNext(); };

// Clicking the selected channel clears the selection. A click past the channel count is still
// taken and reported. Stepping wraps at both ends. With a single channel, stepping from it clears
// the selection rather than landing on it again.
INSTANTIATE_TEST_SUITE_P (
    Rules,
    SelectionRules,
    ::testing::Values (
        SelectionCase { "ClickSelects", eight, -1, [] (ChannelModel& m)
                        { m.click (2); },
                        2 },
        SelectionCase { "ClickingTheSelectedChannelClears", eight, 2, [] (ChannelModel& m)
                        { m.click (2); },
                        -1 },
        SelectionCase { "AnIndexWithoutAChannelIsStillReported", four, -1, [] (ChannelModel& m)
                        { m.click (9); },
                        9 },
        SelectionCase { "PreviousFromNoneTakesTheLast", four, -1, previous, 3 },
        SelectionCase { "NextFromNoneTakesTheFirst", four, -1, next, 0 },
        SelectionCase { "NextWrapsFromTheLast", four, 3, next, 0 },
        SelectionCase { "PreviousWrapsFromTheFirst", four, 0, previous, 3 },
        SelectionCase { "NextSteps", four, 1, next, 2 },
        SelectionCase { "PreviousOfASingleSelectedChannelClears", one, 0, previous, -1 },
        SelectionCase { "NextOfASingleSelectedChannelClears", one, 0, next, -1 },
        SelectionCase { "ClearSelection", four, 1, [] (ChannelModel& m)
                        { m.clearSelection(); },
                        -1 }),
    CaseName {});

TEST (SelectionRules, SteppingWithoutChannelsDoesNothing)
{
    Channels c;
    c.model.setDeviceChannels (std::nullopt);
    c.forget();

    c.model.selectNext();
    c.model.selectPrevious();

    // With no channels there is nothing to step to, so no selection is reported.
    EXPECT_TRUE (c.selections.empty());
}

//==============================================================================
TEST (Rebuild, KeepsTheSelectionWhileItsChannelExistsAndReportsNoChange)
{
    Channels c;
    c.model.click (2);
    c.forget();

    // Going from eight channels to four keeps index 2, which still exists.
    c.model.setDeviceChannels (four);

    EXPECT_EQ (c.model.getSelectedIndex(), 2);
    EXPECT_EQ (c.events, juce::StringArray ({ "will", "changed 4" }));
    EXPECT_EQ (c.selections, std::vector<int>()); // the views mark it again as they rebuild
    // The label numbers the channel from one and uses the device name, so index 2 reads "Input 3:
    // In 3".
    EXPECT_EQ (c.model.getInputLabel(), "Input 3: In 3");
}

TEST (Rebuild, ClearsASelectionWhoseChannelIsGone)
{
    Channels c;
    c.model.click (6);
    c.forget();

    c.model.setDeviceChannels (four);

    // Index 6 does not exist among four channels, so the selection is cleared and −1 is reported.
    EXPECT_EQ (c.model.getSelectedIndex(), -1);
    EXPECT_EQ (c.selections, std::vector<int> ({ -1 }));
}

//==============================================================================
TEST (ChannelNames, ARenameIsStoredLoggedAndShownAtOnce)
{
    Channels c;
    LogCapture log;

    c.model.rename (4, "Vox");

    EXPECT_EQ (c.setup.trackNames.at (4), "Vox");
    EXPECT_EQ (c.model.getShownName (4), "Vox");
    EXPECT_EQ (c.events, juce::StringArray ("name 4 Vox"));
    // The log numbers channels from one, so index 4 appears as "Channel 5".
    EXPECT_EQ (log.lines(), juce::StringArray ("Channel 5 renamed to: Vox"));

    c.model.rename (20, "Elsewhere"); // no channel: stored all the same
    EXPECT_EQ (c.setup.trackNames.at (20), "Elsewhere");
}

TEST (ChannelNames, ClearingAllRestoresTheDeviceNamesKeepsTheSelectionAndReportsEachNameThatChanged)
{
    Channels c;
    c.setup.trackNames[1] = "Snare";
    c.model.click (1);
    c.forget();
    LogCapture log;

    c.model.clearAllNames();

    EXPECT_TRUE (c.setup.trackNames.empty());
    EXPECT_EQ (c.model.getShownName (1), "Mic 2");
    EXPECT_EQ (c.model.getShownName (0), "Input 1");
    EXPECT_EQ (c.model.getSelectedIndex(), 1);
    EXPECT_EQ (c.selections, std::vector<int>());
    // Only channel 1 changed its shown name, from Snare back to Mic 2; channel 0 had no custom
    // name, so it is not reported.
    EXPECT_EQ (c.events, juce::StringArray ({ "will", "changed 8", "name 1 Mic 2" }));
    // onNamesCleared receives the device names.
    EXPECT_EQ (c.clearedNames, eight);
    EXPECT_TRUE (log.contains ("All track names cleared (not saved - use File > Save to persist)"));
}

TEST (ChannelNames, ALoadedSetUpReplacesEveryName)
{
    Channels c;
    c.setup.trackNames[0] = "Old";

    // replaceNames drops every earlier custom name, so channel 0 is back to its fallback.
    c.model.replaceNames ({ { 3, "Bass" } });

    EXPECT_EQ (c.model.getShownNames()[0], "Input 1");
    EXPECT_EQ (c.model.getShownNames()[3], "Bass");
}

TEST (InputChannelLabel, ShowsTheDevicesChannelNameOrItsNumber)
{
    EXPECT_EQ (ChannelModel::makeInputChannelLabel (-1, { "A", "B" }), "No Input Selected");
    EXPECT_EQ (ChannelModel::makeInputChannelLabel (3, { "1", "2", "3", "Mic L" }), "Input 4: Mic L");
    // Index 3 lies past the two device names, so the label falls back to "Channel 4".
    EXPECT_EQ (ChannelModel::makeInputChannelLabel (3, { "1", "2" }), "Input 4: Channel 4");
    // An empty device name also falls back to the channel number.
    EXPECT_EQ (ChannelModel::makeInputChannelLabel (0, { "" }), "Input 1: Channel 1");
}
} // namespace
