/*
 * Wires the monitor section both ways: its change callbacks update the Output tab and report to
 * the remote control, and the remote's monitor and link commands reach the section, the channel
 * model and the output gain. The remote is told about every change, tab or not, and each report
 * carries the origin of the change. recallReference and storeReference convert between the
 * section's reference level in wire dB and the linear output gain. restore and capture copy the
 * section's state to and from the saved session; restore runs before any hook is connected.
 */
#include "app/MonitorSectionHooks.h"

#include "platform/GainScale.h"

namespace
{
using Switch = MonitorSection::Switch;
// The switches that attach shows one by one on a new tab; the B pair, the trims and the reference
// are shown separately.
constexpr Switch allSwitches[] { Switch::mono, Switch::swap, Switch::polarityLeft, Switch::polarityRight, Switch::speakersB };
} // namespace

bool MonitorSectionHooks::recallReference (MonitorSection& section, OutputGain& gain, ChangeOrigin origin)
{
    // The reference is kept in wire dB, so it is turned into a linear gain before the output gain
    // is set; the result is whatever gain.set returns.
    return gain.set (GainScale::wireDbToGain (section.getReferenceDb()), origin);
}

bool MonitorSectionHooks::storeReference (MonitorSection& section, const OutputGain& gain, ChangeOrigin origin)
{
    // The inverse of recallReference: the current linear gain is turned into wire dB and stored as
    // the reference.
    return section.setReferenceDb (GainScale::gainToWireDb (gain.get()), origin);
}

void MonitorSectionHooks::connect (Parts p)
{
    auto& section = p.section;
    auto& remote = p.remote;

    // Parts is captured by value so the lambdas still hold their references after connect returns;
    // outputTab is called at each change because the tab may not exist.
    section.onSwitchChanged = [p] (Switch which, bool on, ChangeOrigin origin)
    {
        if (auto* tab = p.outputTab())
            tab->showSwitch (which, on);

        p.remote.monitor.reportSwitch (which, on, origin);
    };
    section.onSpeakersBPairChanged = [p] (int pair, ChangeOrigin origin)
    {
        if (auto* tab = p.outputTab())
            tab->showSpeakersBPair (pair);

        p.remote.monitor.reportSpeakersBPair (pair, origin);
    };
    section.onTrimChanged = [p] (bool speakersB, float dB, ChangeOrigin origin)
    {
        if (auto* tab = p.outputTab())
            tab->showTrim (speakersB, dB);

        p.remote.monitor.reportTrim (speakersB, dB, origin);
    };
    section.onReferenceChanged = [p] (float dB, ChangeOrigin origin)
    {
        if (auto* tab = p.outputTab())
            tab->showReference (GainScale::gainToFaderDb (GainScale::wireDbToGain (dB)));

        p.remote.monitor.reportReference (dB, origin);
    };

    remote.monitor.linkChannel = [&channels = p.channels] (int index, bool linked, ChangeOrigin origin)
    { return channels.setLinked (index, linked, origin); };
    remote.monitor.isLinked = [&channels = p.channels] (int index)
    { return channels.isLinkStored (index); };
    // The stored link indices are 0-based; the remote gets 1-based numbers, so stored links 0 and
    // 2 are listed as 1 and 3.
    remote.monitor.getLinks = [&channels = p.channels]
    {
        juce::Array<int> numbers;

        for (const auto index : channels.getStoredLinks())
            numbers.add (index + 1);

        return numbers;
    };
    remote.monitor.setMonitorSwitch = [&section] (Switch which, bool on, ChangeOrigin origin)
    { return section.setSwitch (which, on, origin); };
    remote.monitor.isMonitorSwitchOn = [&section] (Switch which)
    { return section.isOn (which); };
    remote.monitor.chooseSpeakersBPair = [&section] (int pair, ChangeOrigin origin)
    { return section.setSpeakersBPair (pair, origin); };
    remote.monitor.getSpeakersBPair = [&section]
    { return section.getSpeakersBPair(); };
    remote.monitor.setTrim = [&section] (bool speakersB, float dB, ChangeOrigin origin)
    { return section.setTrimDb (speakersB, dB, origin); };
    remote.monitor.getTrim = [&section] (bool speakersB)
    { return section.getTrimDb (speakersB); };
    remote.monitor.getReference = [&section]
    { return section.getReferenceDb(); };
    // Recall goes through the output gain. Store from the remote takes the given dB as is and does
    // not read the gain, unlike the menu and tab commands below.
    remote.monitor.recallReference = [&section, &gain = p.gain] (ChangeOrigin origin)
    { return recallReference (section, gain, origin); };
    remote.monitor.storeReference = [&section] (float dB, ChangeOrigin origin)
    { return section.setReferenceDb (dB, origin); };
}

void MonitorSectionHooks::addCommands (MainCommands::Actions& actions, MonitorSection& section, OutputGain& gain)
{
    actions.toggleMonitorSwitch = [&section] (Switch which)
    { section.toggle (which); };
    actions.isMonitorSwitchOn = [&section] (Switch which)
    { return section.isOn (which); };
    // A pair index of 0 or more means a B pair is chosen; a negative one means none.
    actions.hasSpeakersB = [&section]
    { return section.getSpeakersBPair() >= 0; };
    // Menu actions pass the window origin, as the tab's recall and store buttons do.
    actions.recallReference = [&section, &gain]
    { recallReference (section, gain, ChangeOrigin::window()); };
    actions.storeReference = [&section, &gain]
    { storeReference (section, gain, ChangeOrigin::window()); };
}

void MonitorSectionHooks::attach (OutputControlsTabContent& tab, MonitorSection& section, OutputGain& gain)
{
    // The tab first shows the current state so it matches the section, and only then are its
    // controls hooked up.
    for (const auto which : allSwitches)
        tab.showSwitch (which, section.isOn (which));

    tab.showSpeakersBPair (section.getSpeakersBPair());
    tab.showTrim (false, section.getTrimDb (false));
    tab.showTrim (true, section.getTrimDb (true));
    tab.showReference (GainScale::gainToFaderDb (GainScale::wireDbToGain (section.getReferenceDb())));

    // The switch, pair and trim controls call the setters with no origin argument, while recall
    // and store pass the window origin.
    tab.onSwitchClicked = [&section] (Switch which)
    { section.toggle (which); };
    tab.onSpeakersBPairChosen = [&section] (int pair)
    { section.setSpeakersBPair (pair); };
    tab.onTrimMoved = [&section] (bool speakersB, float dB)
    { section.setTrimDb (speakersB, dB); };
    tab.onRecallReference = [&section, &gain]
    { recallReference (section, gain, ChangeOrigin::window()); };
    tab.onStoreReference = [&section, &gain]
    { storeReference (section, gain, ChangeOrigin::window()); };
}

void MonitorSectionHooks::restore (MonitorSection& section, const AppConfig::Monitor& saved)
{
    // The pair before the switch that needs it; values out of range keep the defaults.
    section.setSpeakersBPair (saved.speakersBPair, ChangeOrigin::file());
    section.setSwitch (Switch::mono, saved.mono, ChangeOrigin::file());
    section.setSwitch (Switch::swap, saved.swap, ChangeOrigin::file());
    section.setSwitch (Switch::polarityLeft, saved.polarityLeft, ChangeOrigin::file());
    section.setSwitch (Switch::polarityRight, saved.polarityRight, ChangeOrigin::file());
    section.setSwitch (Switch::speakersB, saved.speakersB, ChangeOrigin::file());
    section.setTrimDb (false, saved.speakersATrimDb, ChangeOrigin::file());
    section.setTrimDb (true, saved.speakersBTrimDb, ChangeOrigin::file());
    section.setReferenceDb (saved.referenceGainDb, ChangeOrigin::file());
}

AppConfig::Monitor MonitorSectionHooks::capture (const MonitorSection& section)
{
    // Reads back every field restore applies, so a captured session restores to the same section
    // state.
    AppConfig::Monitor m;
    m.mono = section.isOn (Switch::mono);
    m.swap = section.isOn (Switch::swap);
    m.polarityLeft = section.isOn (Switch::polarityLeft);
    m.polarityRight = section.isOn (Switch::polarityRight);
    m.speakersB = section.isOn (Switch::speakersB);
    m.speakersBPair = section.getSpeakersBPair();
    m.speakersATrimDb = section.getTrimDb (false);
    m.speakersBTrimDb = section.getTrimDb (true);
    m.referenceGainDb = section.getReferenceDb();
    return m;
}
