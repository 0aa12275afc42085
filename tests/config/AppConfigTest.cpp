/*
 * Tests the session record that AppConfig writes to and reads from XML. A full record is written
 * with a fixed header, attribute order, CRLF line ends and escaping, and comes back equal. Empty
 * lists write no elements, values are read leniently, channel entries without a usable index or
 * name are dropped with later duplicates winning, and a missing or broken file leaves the
 * defaults. The read helper puts text in a temporary file and loads it, so each reading test
 * starts from a default AppConfig.
 */
#include "config/AppConfig.h"
#include "platform/SessionName.h"

#include <gtest/gtest.h>

namespace
{
// Any text, valid XML or not, goes through readFrom from a real file. readFrom's result is
// ignored, so the returned config shows only what was taken in over the defaults.
AppConfig read (const juce::String& xml)
{
    juce::TemporaryFile file (".xml");
    file.getFile().replaceWithText (xml);
    AppConfig config;
    config.readFrom (file.getFile());
    return config;
}

TEST (SessionFile, AFullRecordIsWrittenInTheFixedOrderAndReadBack)
{
    AppConfig config;
    config.setup.inputDevice = "system";
    config.setup.outputDevice = "Out <A&B>";
    config.setup.outputPair = 2;
    config.setup.outputGain = 1.0f;
    config.setup.trackNames = { { 3, "Kick" }, { 0, "Vox" } };
    config.rightPanelVisible = true;
    config.bottomPanelSize = 210;
    config.setup.osc.enabled = true;
    config.meterBridge = true;
    config.recentFiles = { "/tmp/a.corvane", "/tmp/b.corvane" };

    juce::TemporaryFile file (".xml");
    // writeTo reports success as an empty string, so a failure shows its message in the assertion.
    ASSERT_EQ (config.writeTo (file.getFile()), juce::String());
    const auto text = file.getFile().loadFileAsString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Angle brackets and ampersands in values are written as entities, and the reading back below
    // checks that they are undone. The root's first attributes share its opening line, which ends
    // in CRLF.
    EXPECT_TRUE (text.contains ("<AudioCorvaneConfig version=\"1\" selectedInputDevice=\"system\" selectedOutputDevice=\"Out &lt;A&amp;B&gt;\"\r\n"));
    EXPECT_TRUE (text.contains ("outputGain=\"1.0\""));
    // leftPanelVisible was never set, so its default true is written; booleans are written as 1 or
    // 0.
    EXPECT_TRUE (text.contains ("leftPanelVisible=\"1\""));
    // Added after every attribute that was there before it.
    EXPECT_GT (text.indexOf ("meterBridge=\"1\""), text.indexOf ("oscFeedbackPort=\"9001\""));
    EXPECT_LT (text.indexOf ("meterBridge=\"1\""), text.indexOf ("<CustomChannelNames>"));
    // trackNames were given as 3 then 0, but channels come out in ascending index order.
    EXPECT_LT (text.indexOf ("index=\"0\""), text.indexOf ("index=\"3\"")); // ascending indices
    // Child elements are indented two spaces per level, and each line ends in CRLF.
    EXPECT_TRUE (text.contains ("  <CustomChannelNames>\r\n    <Channel index=\"0\" name=\"Vox\"/>"));
    EXPECT_TRUE (text.contains ("<File path=\"/tmp/a.corvane\"/>"));

    AppConfig back;
    back.readFrom (file.getFile());
    EXPECT_EQ (back.setup.outputDevice, "Out <A&B>");
    EXPECT_EQ (back.setup.outputPair, 2);
    EXPECT_EQ (back.setup.trackNames, config.setup.trackNames);
    EXPECT_TRUE (back.rightPanelVisible);
    EXPECT_EQ (back.bottomPanelSize, 210);
    EXPECT_TRUE (back.meterBridge);
    EXPECT_EQ (back.recentFiles, config.recentFiles);
}

TEST (SessionFile, EmptyListsWriteNoElements)
{
    juce::TemporaryFile file (".xml");
    ASSERT_EQ (AppConfig().writeTo (file.getFile()), juce::String());
    const auto text = file.getFile().loadFileAsString();
    EXPECT_FALSE (text.contains ("CustomChannelNames"));
    EXPECT_FALSE (text.contains ("RecentFiles"));
}

TEST (SessionFile, ValuesAreReadLeniently)
{
    // The root name is not checked. "yes" and a leading T read as true, and "no" as false.
    // Surrounding spaces and trailing junk around a number are tolerated (" 42abc" reads 42), a
    // non-number reads 0, negatives are kept, and unknown attributes are ignored.
    const auto config = read (R"(<AnyRoot leftPanelVisible="yes" rightPanelVisible="no" bottomPanelVisible=" T"
                                          selectedOutputPair=" 42abc" oscListenPort="none" rightPanelSize="-7"
                                          oscFeedbackIP="10.0.0.2" unknown="x"/>)");

    EXPECT_TRUE (config.leftPanelVisible);
    EXPECT_FALSE (config.rightPanelVisible);
    EXPECT_TRUE (config.bottomPanelVisible);
    EXPECT_EQ (config.setup.outputPair, 42);
    EXPECT_EQ (config.setup.osc.listenPort, 0);
    EXPECT_EQ (config.rightPanelSize, -7);
    EXPECT_EQ (config.setup.osc.feedbackIP, "10.0.0.2");
}

TEST (SessionFile, ChannelEntriesWithoutAUsableIndexOrNameAreSkipped)
{
    // Element names match in any case. Index -3, an empty name, a missing index and non-Channel
    // elements are dropped, and of the two entries for index 2 the later one, "Second", wins.
    const auto config = read (R"(<AudioCorvaneConfig>
                                   <customchannelnames>
                                     <Channel index="-3" name="Neg"/>
                                     <Channel index="1" name=""/>
                                     <Channel name="No index"/>
                                     <CHANNEL index="2" name="First"/>
                                     <Channel index="2" name="Second"/>
                                     <Other index="5" name="x"/>
                                   </customchannelnames>
                                 </AudioCorvaneConfig>)");

    EXPECT_EQ (config.setup.trackNames, (std::map<int, juce::String> { { 2, "Second" } }));
}

TEST (SessionFile, AMissingOrBrokenFileLeavesTheDefaults)
{
    // Empty text, non-XML and unclosed XML all leave every field checked here at its default.
    for (const auto* text : { "", "this is not xml", "<unclosed" })
    {
        const auto config = read (text);
        EXPECT_EQ (config.setup.inputDevice, "");
        EXPECT_TRUE (config.leftPanelVisible);
        EXPECT_FALSE (config.rightPanelVisible);
        EXPECT_FALSE (config.bottomPanelVisible);
        EXPECT_FALSE (config.setup.osc.enabled);
        EXPECT_EQ (config.setup.osc.listenPort, 9000);
        EXPECT_EQ (config.setup.osc.feedbackIP, "127.0.0.1");
        EXPECT_EQ (config.setup.osc.feedbackPort, 9001);
        EXPECT_EQ (config.setup.outputGain, 1.0f);
    }
}

TEST (SessionFile, TheDefaultFileLivesInTheApplicationDataFolder)
{
    const auto file = AppConfig::getDefaultConfigFile();
    EXPECT_EQ (file.getFileName(), "config.xml");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Audio Corvane");
    EXPECT_TRUE (file.getParentDirectory().isDirectory());
    // The test requires the folder to exist after the call and to lie under the user's home
    // directory.
    EXPECT_TRUE (file.getFullPathName().startsWith (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName()));
}

TEST (SessionFile, ANamedSessionKeepsItsOwnFileBesideTheDefaultOne)
{
    const auto byDefault = AppConfig::getDefaultConfigFile();
    // The default name is restored before any expectation runs, so a failure here does not leave
    // later tests on a named session.
    SessionName::set ("Stage_B");
    const auto named = AppConfig::getDefaultConfigFile();
    SessionName::set (SessionName::defaultName);

    // A session named Stage_B gets config-Stage_B.xml in the same folder as the default file.
    EXPECT_EQ (named, byDefault.getSiblingFile ("config-Stage_B.xml"));
}
} // namespace
