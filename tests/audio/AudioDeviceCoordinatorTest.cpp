/*
 * Checks DeviceManager's naming of output pairs and its stripping of left/right markers, then
 * drives AudioDeviceCoordinator against FakeDeviceManager. Devices wires three combo boxes to the
 * coordinator's handlers. start repeats the startup order of calls: list refresh, then input,
 * output and pair handlers. choose picks an item by its text and pumps messages so the async
 * notification reaches the handler. Tests then read combo contents, the open device, the manager's
 * open count, hook counts and captured log lines.
 */
#include "audio/AudioDeviceCoordinator.h"
#include "audio/DeviceManager.h"
#include "support/CaseName.h"
#include "support/FakeAudioDevices.h"
#include "support/LogCapture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
struct NamingCase
{
    const char* name;
    juce::StringArray channels;
    juce::StringArray pairs;

    friend void PrintTo (const NamingCase& c, std::ostream* os) { *os << c.name; }
};

class PairNaming : public ::testing::TestWithParam<NamingCase>
{
};

TEST_P (PairNaming, NamesEachPairAfterItsChannels)
{
    // getPairNames turns a flat channel-name list into one name per complete pair.
    EXPECT_EQ (DeviceManager::getPairNames (GetParam().channels), GetParam().pairs);
}

// Pairs whose names share a base after marker removal get "n-m: base", others get "n-m: A + B"; an
// empty name becomes "Output n" by its position, and a trailing odd channel is dropped.
INSTANTIATE_TEST_SUITE_P (
    Channels,
    PairNaming,
    ::testing::Values (NamingCase { "LeftRightPairsShareABase", { "Main L", "Main R", "Aux L", "Aux R" }, { "1-2: Main", "3-4: Aux" } },
                       NamingCase { "OddCountLosesTheLast", { "Out 1", "Out 2", "Out 3", "Out 4", "Out 5" }, { "1-2: Out 1 + Out 2", "3-4: Out 3 + Out 4" } },
                       NamingCase { "DashMarkers", { "Ch 1-L", "Ch 1-R" }, { "1-2: Ch 1" } },
                       NamingCase { "BareLettersAreNotMarkers", { "L", "R" }, { "1-2: L + R" } },
                       NamingCase { "EmptyNamesAreNumbered", { "", "", "", "x" }, { "1-2: Output 1 + Output 2", "3-4: Output 3 + x" } },
                       NamingCase { "OneChannelNoPair", { "Mono" }, {} }),
    CaseName {});

// Markers are removed wherever they occur, not only at the end: " L" inside "Bass Line" goes too,
// while a bare "L" stays because it has no leading blank.
TEST (RemoveLRSuffixes, StripsEveryMarkerThenTrailingBlanks)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Bus (L)", "Bus" },
        { "Out 1-L", "Out 1" },
        { "Main Left", "Main" },
        { "Main Right", "Main" },
        { "Mon R ", "Mon" },
        { "L", "L" },
        { "Bass Line", "Bassine" },
        { "", "" },
    };

    for (const auto& [input, expected] : cases)
        EXPECT_EQ (DeviceManager::removeLRSuffixes (input), expected) << input;
}

//==============================================================================
/** The coordinator with its three selectors, wired as the main component wires them. */
struct Devices
{
    // Devices in otherType are listed by a second device type of the fake manager.
    explicit Devices (std::vector<FakeDeviceInfo> devices, std::vector<FakeDeviceInfo> otherType = {})
        : manager (std::move (devices), std::move (otherType))
    {
        // Each box's change calls the matching handler, and every input-device change the
        // coordinator reports bumps inputHooks.
        input.onChange = [this]
        { coordinator.handleInputDeviceChanged(); };
        output.onChange = [this]
        { coordinator.handleOutputDeviceChanged(); };
        pair.onChange = [this]
        { coordinator.handleOutputChannelChanged(); };
        coordinator.onInputDeviceChanged = [this]
        { ++inputHooks; };
    }

    void start()
    {
        coordinator.updateDeviceList();
        coordinator.handleInputDeviceChanged();
        coordinator.handleOutputDeviceChanged();
        coordinator.handleOutputChannelChanged();
        pumpMessages (150);
    }

    // Every item whose text matches is selected with an async notification; if none matches, the
    // selection and the coordinator are left as they were.
    void choose (juce::ComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                box.setSelectedItemIndex (i, juce::sendNotificationAsync);

        pumpMessages (150);
    }

    juce::StringArray items (const juce::ComboBox& box) const
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));
        return texts;
    }

    FakeDeviceManager manager;
    juce::ComboBox input, output, pair;
    // Declared after the manager and the three boxes it points at, so they exist when it is built.
    AudioDeviceCoordinator coordinator { manager, &input, &output, &pair };
    int inputHooks = 0;
};

// Eight outputs make four pairs.
FakeDeviceInfo eight { "Eight", numberedNames ("In", 8), numberedNames ("Out", 8) };

// With no devices, each list holds only noDevice, both boxes sit at index 0 and no pair is
// offered.
TEST (DeviceLists, WithoutDevicesOnlyNoDeviceIsListedAndThereAreNoPairs)
{
    Devices d ({});
    d.start();

    EXPECT_EQ (d.items (d.input), juce::StringArray (AudioDeviceCoordinator::noDevice));
    EXPECT_EQ (d.input.getSelectedItemIndex(), 0);
    EXPECT_EQ (d.output.getSelectedItemIndex(), 0);
    EXPECT_EQ (d.pair.getNumItems(), 0);
}

// The first listed real device is opened with all eight outputs active, and its four pairs are
// listed with the first one selected.
TEST (DeviceLists, TheFirstRealDeviceIsChosenAndItsPairsListed)
{
    Devices d ({ eight, { "Four", numberedNames ("In", 4), numberedNames ("Out", 4) } });
    d.start();

    EXPECT_EQ (d.items (d.output), juce::StringArray ({ "(No Device)", "Eight", "Four" }));
    EXPECT_EQ (d.output.getText(), "Eight");
    EXPECT_EQ (d.pair.getNumItems(), 4);
    EXPECT_EQ (d.pair.getSelectedItemIndex(), 0);
    ASSERT_NE (d.manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (d.manager.getCurrentAudioDevice()->getActiveOutputChannels().countNumberOfSetBits(), 8);
}

// The empty name and noDevice count as available; real names must match exactly, case included.
TEST (DeviceLists, AvailabilityIsAnExactMatchOfAListedName)
{
    Devices d ({ eight });
    d.start();

    EXPECT_TRUE (d.coordinator.checkDeviceAvailable ("", true));
    EXPECT_TRUE (d.coordinator.checkDeviceAvailable ("(No Device)", false));
    EXPECT_TRUE (d.coordinator.checkDeviceAvailable ("Eight", true));
    EXPECT_FALSE (d.coordinator.checkDeviceAvailable ("eight", true));
    EXPECT_FALSE (d.coordinator.checkDeviceAvailable ("Nine", false));
}

// One output makes no pair; the coordinator logs the odd-count warning.
TEST (DeviceLists, AOneOutputDeviceHasNoPairAndWarnsOfTheOddCount)
{
    Devices d ({ { "Mono", { "In 1" }, { "Out 1" } } });
    LogCapture log;
    d.start();

    EXPECT_EQ (d.pair.getNumItems(), 0);
    EXPECT_TRUE (log.contains (juce::String::fromUTF8 ("  ⚠ Warning: Device has odd number of output channels (1), last channel will be ignored")));
}

//==============================================================================
TEST (DeviceChanges, ADeviceThatFailsToOpenIsTriedOnceNotInALoop)
{
    // The fourth field makes Broken's fake fail to open.
    Devices d ({ eight, { "Broken", numberedNames ("In", 2), numberedNames ("Out", 2), true } });
    d.start();
    const auto opensBefore = d.manager.opens();
    LogCapture log;

    d.choose (d.output, "Broken");
    pumpMessages (400);

    // Extra pumping must bring exactly one more open attempt and one error line, and the box keeps
    // showing Broken.
    EXPECT_EQ (d.manager.opens(), opensBefore + 1);
    EXPECT_EQ (d.output.getText(), "Broken");
    int errors = 0;
    for (const auto& line : log.lines())
        errors += line.contains ("ERROR setting audio device") ? 1 : 0;
    EXPECT_EQ (errors, 1);
}

// After both sides were set to noDevice, picking an input alone must open the device with all its
// inputs active.
TEST (DeviceChanges, NoDeviceThenARealDeviceOpensAllItsInputs)
{
    Devices d ({ eight });
    d.start();
    d.choose (d.input, AudioDeviceCoordinator::noDevice);
    d.choose (d.output, AudioDeviceCoordinator::noDevice);
    EXPECT_EQ (d.manager.getCurrentAudioDevice(), nullptr);

    d.choose (d.input, "Eight");

    ASSERT_NE (d.manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (d.manager.getCurrentAudioDevice()->getActiveInputChannels().countNumberOfSetBits(), 8);
}

// The lists offer devices of every type; picking one of another type switches the manager's type,
// drops the input to noDevice because Eight is not of that type, and lists that device's two
// pairs.
TEST (DeviceChanges, ADeviceOfAnotherTypeIsOpenedAfterSwitchingTheType)
{
    Devices d ({ eight }, { { "Other Box", numberedNames ("In", 4), numberedNames ("Out", 4) } });
    d.start();
    ASSERT_EQ (d.manager.getCurrentAudioDeviceType(), "Fake");
    EXPECT_TRUE (d.items (d.output).contains ("Other Box")); // the lists merge every type
    LogCapture log;

    d.choose (d.output, "Other Box");

    EXPECT_EQ (d.manager.getCurrentAudioDeviceType(), "Other");
    ASSERT_NE (d.manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (d.manager.getCurrentAudioDevice()->getName(), "Other Box");
    EXPECT_EQ (d.input.getText(), AudioDeviceCoordinator::noDevice); // Eight is not of that type
    EXPECT_EQ (d.pair.getNumItems(), 2);
    EXPECT_TRUE (log.contains ("Switching audio device type to Other for 'Other Box'"));
    EXPECT_TRUE (log.contains ("Input device 'Eight' is not a Other device - switching to No Device"));
}

// A refresh that finds the same devices must not reopen, must not fire the input hook, keeps pair
// 2 selected and logs only its two lines.
TEST (DeviceChanges, ARefreshThatFindsTheSameDevicesTouchesNothing)
{
    Devices d ({ eight });
    d.start();
    d.pair.setSelectedItemIndex (2, juce::sendNotificationAsync);
    pumpMessages (100);
    const auto opensBefore = d.manager.opens();
    const auto hooksBefore = d.inputHooks;
    LogCapture log;

    d.coordinator.changeListenerCallback (&d.manager);
    pumpMessages (300);

    EXPECT_EQ (d.manager.opens(), opensBefore);
    EXPECT_EQ (d.inputHooks, hooksBefore);
    EXPECT_EQ (d.pair.getSelectedItemIndex(), 2);
    EXPECT_EQ (d.input.getText(), "Eight");
    EXPECT_EQ (d.output.getText(), "Eight");
    EXPECT_EQ (log.lines(), juce::StringArray ({ "Audio device configuration changed - refreshing device lists", "Device list refresh complete" }));
}

// Re-handling the open output device skips the reopen but resets the pair to 0.
TEST (DeviceChanges, ChoosingTheOpenDeviceAgainDoesNotReopenItButRoutesPairZero)
{
    Devices d ({ eight });
    d.start();
    d.pair.setSelectedItemIndex (3, juce::sendNotificationAsync);
    pumpMessages (100);
    const auto opensBefore = d.manager.opens();

    d.coordinator.handleOutputDeviceChanged();
    pumpMessages (150);

    EXPECT_EQ (d.manager.opens(), opensBefore);
    EXPECT_EQ (d.pair.getSelectedItemIndex(), 0);
}

// The first check sees a running device; after the device is removed and closed, the next check
// moves both sides to noDevice, disables output and empties the pair list.
TEST (DeviceChanges, ADeviceThatStopsSilentlyFallsBackToNoDevice)
{
    Devices d ({ eight });
    d.start();
    d.coordinator.checkDevicesAlive(); // running
    LogCapture log;

    d.manager.fakeType->removeDevice ("Eight");
    d.manager.getCurrentAudioDevice()->close(); // as a dead JACK server leaves it
    d.coordinator.checkDevicesAlive();
    pumpMessages (300);

    EXPECT_TRUE (log.contains ("Input device 'Eight' no longer available - switching to No Device"));
    EXPECT_TRUE (log.contains ("Output device 'Eight' no longer available - switching to No Device"));
    EXPECT_TRUE (log.contains (juce::String::fromUTF8 ("  → Disabling output")));
    EXPECT_EQ (d.input.getText(), AudioDeviceCoordinator::noDevice);
    EXPECT_EQ (d.pair.getNumItems(), 0);
    EXPECT_EQ (d.manager.getCurrentAudioDevice(), nullptr);
}
} // namespace
