/*
 * Tests a manager that builds one strip per input of the open fake device, names the strips and
 * keeps a single selection in step with an audio router. The fixture records each index the
 * selection hook reports and forwards it to the router. Other hooks count label refreshes and
 * layouts, store reset names, and record the strip count on each side of a rebuild. Tests call
 * build() to create the strips and drop that pass's selection and label reports. They then
 * rebuild, select, step and rename, and compare the strips with what reached the router, the
 * config and the log.
 */
#include "channels/ChannelStripManager.h"
#include "audio/AudioRouter.h"
#include "support/CaseName.h"
#include "support/FakeAudioDevices.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
std::vector<FakeDeviceInfo> testDevices()
{
    // Only the second input has a device name. The empty entries let the strip names fall back to
    // "Input N", as the naming and clear-all tests expect.
    juce::StringArray eight { "", "Mic 2", "", "", "", "", "", "" };
    // Eight, four and one inputs. Reopening "Four" after "Eight" shrinks the strip set in the
    // rebuild tests, and "One" gives the single-strip stepping cases.
    return { { "Eight", eight, { "Out 1", "Out 2" } },
             { "Four", numberedNames ("In", 4), { "Out 1", "Out 2" } },
             { "One", { "Solo" }, { "Out 1", "Out 2" } } };
}

/** The manager wired as the main component wires it: the selection hook routes. */
struct StripsFixture
{
    // Members are already constructed here, so the manager holds the fake device manager before a
    // device is opened and before any hook is assigned.
    explicit StripsFixture (const juce::String& device = "Eight")
    {
        devices.openDevice (device);

        // Each reported index, including -1 for a cleared selection, goes to the router. Tests can
        // then check that the window and the audio side agree.
        manager.onChannelSelected = [this] (int index)
        {
            selections.push_back (index);
            router.setSelectedInputChannel (index);
        };
        manager.onChannelLabelChanged = [this]
        { ++labelRefreshes; };
        manager.onLayoutNeeded = [this]
        { ++layouts; };
        manager.onChannelNamesReset = [this] (const juce::StringArray& names)
        { resetNames = names; };
        // The count is read inside each hook. This shows whether the will-change hook still sees
        // the old strips and the changed hook already sees the new ones.
        manager.onStripsWillChange = [this]
        { stripsBeforeChange.push_back (manager.getNumStrips()); };
        manager.onStripsChanged = [this]
        { stripsAfterChange.push_back (manager.getNumStrips()); };
    }

    // Clears only the selection reports and the label refresh count. The layout count, the reset
    // names and the strip-count vectors keep what the build produced.
    void build()
    {
        manager.updateChannelStrips();
        selections.clear();
        labelRefreshes = 0;
    }

    // One flag per strip in index order, so a whole selection pattern can be compared in one
    // expectation.
    std::vector<bool> selectedFlags() const
    {
        std::vector<bool> flags;
        for (int i = 0; i < manager.getNumStrips(); ++i)
            flags.push_back (manager.getStrip (i)->getSelected());
        return flags;
    }

    // Members are initialised in declaration order, so the device manager, the container and the
    // config exist before the manager that takes references to them.
    FakeDeviceManager devices { testDevices() };
    juce::Component container;
    AppConfig config;
    AudioRouter router;
    ChannelStripManager manager { devices, container, &config };

    std::vector<int> selections;
    int labelRefreshes = 0;
    int layouts = 0;
    juce::StringArray resetNames;
    std::vector<int> stripsBeforeChange, stripsAfterChange;
};

TEST (ChannelStrips, NamesComeFromCustomNamesThenTheDeviceThenTheNumber)
{
    StripsFixture f;
    // Custom names are keyed by channel index. Index 40 has no strip on the eight-input device.
    f.config.customChannelNames[0] = "Kick";
    f.config.customChannelNames[2] = ""; // shown as the number alone
    f.config.customChannelNames[40] = "Not on this device";

    f.manager.updateChannelStrips();

    // Index 0 takes its custom name over the empty device name. Index 1 uses the device name.
    // Index 2 keeps its empty custom name rather than falling back. Indices 3 to 7 fall back to
    // "Input N", counting from one.
    EXPECT_EQ (f.manager.getStripNames(), juce::StringArray ({ "Kick", "Mic 2", "", "Input 4", "Input 5", "Input 6", "Input 7", "Input 8" }));
    EXPECT_EQ (f.container.getNumChildComponents(), 8);
    EXPECT_EQ (f.manager.getStrip (7)->getChannelIndex(), 7);
    // The name for channel 40 is kept even though no strip shows it.
    EXPECT_EQ (f.config.customChannelNames.size(), 3u);
}

TEST (ChannelStrips, WithoutADeviceThereAreNoStripsAndNothingElseChanges)
{
    StripsFixture f;
    f.build();
    f.manager.selectChannel (1);
    // With no device open, the rebuild removes every strip but leaves the selection index 1 in
    // both the manager and the router.
    f.devices.closeAudioDevice();

    f.manager.updateChannelStrips();

    EXPECT_EQ (f.manager.getNumStrips(), 0);
    EXPECT_EQ (f.container.getNumChildComponents(), 0);
    EXPECT_EQ (f.manager.getSelectedIndex(), 1);
    EXPECT_EQ (f.router.getSelectedInputChannel(), 1);
}

TEST (ChannelStrips, TheAudioSideIsToldBeforeOldStripsDieAndAfterNewOnesExist)
{
    StripsFixture f;
    f.manager.updateChannelStrips();
    f.devices.openDevice ("Four");
    // The first build has no old strips and records no will-change count. Switching to "Four"
    // records 8 before the change and 4 after it.
    f.manager.updateChannelStrips();

    EXPECT_EQ (f.stripsBeforeChange, std::vector<int> ({ 8 }));
    EXPECT_EQ (f.stripsAfterChange, std::vector<int> ({ 8, 4 }));
}

//==============================================================================
struct SelectionCase
{
    // Used only by PrintTo, so failures are labelled with the case name.
    const char* name;
    const char* device;
    // -1 means nothing is selected before the action runs.
    int startSelection;
    std::function<void (ChannelStripManager&)> action;
    // The index expected in the manager, in the single selection report and in the router. -1
    // means no strip is marked.
    int expected;

    friend void PrintTo (const SelectionCase& c, std::ostream* os) { *os << c.name; }
};

class SelectionRules : public ::testing::TestWithParam<SelectionCase>
{
};

// Each action must give exactly one selection report and one label refresh. The router must match,
// and at most the expected strip may be flagged.
TEST_P (SelectionRules, MarkOneStripAndReportItThroughBothHooks)
{
    const auto& c = GetParam();
    StripsFixture f (c.device);
    f.build();

    if (c.startSelection >= 0)
        f.manager.selectChannel (c.startSelection);

    // Dropped after the starting selection, so only the action's own reports are counted.
    f.selections.clear();
    f.labelRefreshes = 0;
    c.action (f.manager);

    EXPECT_EQ (f.manager.getSelectedIndex(), c.expected);
    EXPECT_EQ (f.selections, std::vector<int> ({ c.expected }));
    EXPECT_EQ (f.labelRefreshes, 1);
    EXPECT_EQ (f.router.getSelectedInputChannel(), c.expected);

    for (int i = 0; i < f.manager.getNumStrips(); ++i)
        EXPECT_EQ (f.manager.getStrip (i)->getSelected(), i == c.expected) << "strip " << i;
}

// Shared actions for the stepping cases.
const auto previous = [] (ChannelStripManager& m)
{ m.selectPreviousChannel(); };
const auto next = [] (ChannelStripManager& m)
{ m.selectNextChannel(); };

// Worked cases on "Four": next from 3 wraps to 0, previous from 0 wraps to 3, and next from 1
// gives 2. On "One", stepping either way from the only strip, already selected, clears to -1, just
// as clicking a selected strip does. selectChannel(9) on four strips is still stored and reported.
INSTANTIATE_TEST_SUITE_P (
    Rules,
    SelectionRules,
    ::testing::Values (
        SelectionCase { "ClickSelects", "Eight", -1, [] (ChannelStripManager& m)
                        { m.selectChannel (2); },
                        2 },
        SelectionCase { "ClickingTheSelectedStripClears", "Eight", 2, [] (ChannelStripManager& m)
                        { m.selectChannel (2); },
                        -1 },
        SelectionCase { "AnIndexWithoutAStripIsStillReported", "Four", -1, [] (ChannelStripManager& m)
                        { m.selectChannel (9); },
                        9 },
        SelectionCase { "PreviousFromNoneTakesTheLast", "Four", -1, previous, 3 },
        SelectionCase { "NextFromNoneTakesTheFirst", "Four", -1, next, 0 },
        SelectionCase { "NextWrapsFromTheLast", "Four", 3, next, 0 },
        SelectionCase { "PreviousWrapsFromTheFirst", "Four", 0, previous, 3 },
        SelectionCase { "NextSteps", "Four", 1, next, 2 },
        SelectionCase { "PreviousOfASingleSelectedStripClears", "One", 0, previous, -1 },
        SelectionCase { "NextOfASingleSelectedStripClears", "One", 0, next, -1 },
        SelectionCase { "ClearSelection", "Four", 1, [] (ChannelStripManager& m)
                        { m.clearSelection(); },
                        -1 }),
    CaseName {});

// Unlike the one-strip cases, stepping with no strips at all reports nothing.
TEST (SelectionRules, SteppingWithoutStripsDoesNothing)
{
    StripsFixture f;
    // Closed before build(), so the build creates no strips.
    f.devices.closeAudioDevice();
    f.build();

    f.manager.selectNextChannel();
    f.manager.selectPreviousChannel();

    EXPECT_TRUE (f.selections.empty());
    EXPECT_EQ (f.labelRefreshes, 0);
}

//==============================================================================
TEST (Rebuild, KeepsTheSelectionWhileItsChannelExistsAndSaysSo)
{
    StripsFixture f;
    f.build();
    f.manager.selectChannel (2);
    f.devices.openDevice ("Four");
    f.selections.clear();

    // Channel 2 still exists on the four-input device. The rebuild keeps it marked and re-reports
    // it exactly once.
    f.manager.updateChannelStrips();

    EXPECT_EQ (f.manager.getSelectedIndex(), 2);
    EXPECT_EQ (f.selectedFlags(), std::vector<bool> ({ false, false, true, false }));
    EXPECT_EQ (f.selections, std::vector<int> ({ 2 }));
    EXPECT_EQ (f.router.getSelectedInputChannel(), 2);
}

TEST (Rebuild, ClearsASelectionWhoseChannelIsGoneInTheWindowAndTheRouter)
{
    StripsFixture f;
    f.build();
    f.manager.selectChannel (6);
    f.devices.openDevice ("Four");
    f.selections.clear();

    // Channel 6 is beyond the four new inputs. The rebuild clears it and reports -1 to the router.
    // This differs from selectChannel, which keeps an index that has no strip.
    f.manager.updateChannelStrips();

    EXPECT_EQ (f.manager.getSelectedIndex(), -1);
    EXPECT_EQ (f.selectedFlags(), std::vector<bool> (4, false));
    EXPECT_EQ (f.selections, std::vector<int> ({ -1 }));
    EXPECT_EQ (f.router.getSelectedInputChannel(), -1);
}

//==============================================================================
TEST (ChannelNames, ARenameIsStoredMarkedChangedLoggedAndShownAtOnce)
{
    StripsFixture f;
    f.build();
    LogCapture log;

    // The rename is stored by channel index and marks the config dirty. It updates strip 4 at once
    // and logs the one-based channel number, so index 4 appears as "Channel 5".
    f.manager.handleChannelNameChanged (4, "Vox");

    EXPECT_EQ (f.config.customChannelNames.at (4), "Vox");
    EXPECT_TRUE (f.config.dirty);
    EXPECT_EQ (f.manager.getStrip (4)->getChannelName(), "Vox");
    EXPECT_EQ (log.lines(), juce::StringArray ("Channel 5 renamed to: Vox"));

    f.manager.handleChannelNameChanged (20, "Elsewhere"); // no strip: stored only
    EXPECT_EQ (f.config.customChannelNames.at (20), "Elsewhere");
}

TEST (ChannelNames, ClearingAllRestoresTheDeviceNamesKeepsTheSelectionAndReportsTheRawNames)
{
    StripsFixture f;
    f.config.customChannelNames[1] = "Snare";
    f.build();
    f.manager.selectChannel (1);
    LogCapture log;

    // Empties every custom name and marks the config dirty. The strips fall back to device names
    // or "Input N", and the selection stays on channel 1.
    f.manager.clearAllTrackNames();

    EXPECT_TRUE (f.config.customChannelNames.empty());
    EXPECT_TRUE (f.config.dirty);
    EXPECT_EQ (f.manager.getStrip (1)->getChannelName(), "Mic 2");
    EXPECT_EQ (f.manager.getStrip (0)->getChannelName(), "Input 1");
    EXPECT_EQ (f.manager.getSelectedIndex(), 1);
    EXPECT_EQ (f.router.getSelectedInputChannel(), 1);
    // The reset hook gets the raw device names, with empty entries left empty rather than the
    // "Input N" fallbacks the strips show.
    EXPECT_EQ (f.resetNames, juce::StringArray ({ "", "Mic 2", "", "", "", "", "", "" }));
    // build() never resets the layout count, so the build and the clear together asked for exactly
    // one layout.
    EXPECT_EQ (f.layouts, 1);
    EXPECT_TRUE (log.contains ("All track names cleared (not saved - use File > Save to persist)"));
}
} // namespace
