// Every field the session keeps, changed by every path that can change it, reaches
// the file by itself within about two seconds, and nothing else in the file moves.

#include "app/ChannelMenu.h"
#include "config/ConfigFile.h"
#include "look/ColorScheme.h"
#include "support/CaseName.h"
#include "support/FileSizeLimit.h"
#include "support/MainWindowProbe.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The main window with two devices, the first with four inputs and six outputs. It is placed in a
// real top-level frame so that the window bounds are among the saved fields.
struct Window : MainWindowProbe
{
    Window()
        : MainWindowProbe ({ { "One", { "In 1", "In 2", "In 3", "In 4" }, { "Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "Out 6" } },
                             { "Two", { "A", "B" }, { "L", "R", "L2", "R2" } } })
    {
        // Starts with no settings file, so any file the test later finds was written after this
        // window came up.
        AppConfig::getDefaultConfigFile().deleteFile();
        // The window around the content, as the application has it, so that its bounds are kept.
        frame.setContentNonOwned (main.get(), true);
        // Fixed starting bounds, which WindowBounds moves to 140, 120, 900 × 640.
        frame.setBounds (100, 100, 800, 600);
        panels().getPanel (PanelLocation::Bottom)->selectTab ("oscSettings");
        // Runs the messages posted during set-up, so the window has settled before a test takes
        // its snapshot.
        pumpMessages (100);
    }

    // The frame does not own the content, so the content is detached here, before the frame member
    // is destroyed.
    ~Window() { frame.clearContentComponent(); }

    // Commits text as a user would: the text goes in without a change notification, and then the
    // tab's Return handler reads and applies it.
    void typeInto (juce::TextEditor& editor, const juce::String& text)
    {
        editor.setText (text, juce::dontSendNotification);
        oscTab()->textEditorReturnKeyPressed (editor);
    }

    /** A configuration file of the live set-up with one change, opened as File > Open does. */
    void load (const std::function<void (SetupRecord&)>& change)
    {
        // Starts from what the live session would save, so the file that is opened differs from
        // the current state by the one change only.
        ConfigFile file;
        session().gatherConfiguration (file);
        change (file.setup);
        // A failed save stops this helper before the file is opened.
        ASSERT_TRUE (file.saveToFile (corvane.getFile()));
        // Opening the file also lists it among the recent files, which is why every File row also
        // expects a <RecentFiles> entry with any value.
        main->openConfigurationFile (corvane.getFile());
    }

    juce::ResizableWindow frame { "Audio Corvane", true };
    // The .corvane file that load writes and opens; it is removed when the window is destroyed.
    juce::TemporaryFile corvane { ".corvane" };
};

/** The file's attributes and children as text, one entry each. */
juce::StringPairArray contentsOf (const juce::XmlElement& document)
{
    // Attributes are keyed by name. Children are keyed by their tag in angle brackets, so the two
    // kinds cannot clash.
    juce::StringPairArray entries;

    for (int i = 0; i < document.getNumAttributes(); ++i)
        entries.set (document.getAttributeName (i), document.getAttributeValue (i));

    // Each child is kept as one line of XML without a header, so a child such as
    // <CustomChannelNames> compares as a whole.
    for (auto* child : document.getChildIterator())
        entries.set ("<" + child->getTagName() + ">", child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));

    return entries;
}

/** "*": present with any value; "~x": a number within a thousandth of x. */
bool matches (const juce::StringPairArray& entries, const juce::String& key, const juce::String& expected)
{
    // A key the file lacks never matches, whatever the expectation says, so "*" still requires the
    // entry.
    if (! entries.containsKey (key))
        return false;

    if (expected == "*")
        return true;

    if (expected.startsWith ("~"))
        return std::abs (entries[key].getDoubleValue() - expected.substring (1).getDoubleValue()) < 0.001;

    // Otherwise the text must be identical, so "0.25" does not match "0.250".
    return entries[key] == expected;
}

// One saved field and one way of changing it: the change to make, and the entries it must leave in
// the file.
struct Row
{
    const char* name;
    std::function<void (Window&)> change;
    /** What must then be in the file; every other entry stays as it was. */
    std::map<juce::String, juce::String> expected;
};

void PrintTo (const Row& row, std::ostream* os)
{
    *os << row.name;
}

class EverySavedField : public ::testing::TestWithParam<Row>
{
};

TEST_P (EverySavedField, ReachesTheFileByItselfAndAloneWithinAboutTwoSeconds)
{
    const auto& row = GetParam();
    Window w;
    // Four strips, one for each input of the first device, show that the window opened on that
    // device.
    ASSERT_EQ (w.strips().getNumStrips(), 4);
    ASSERT_NE (w.oscTab(), nullptr) << "the OSC tab is built with the window";
    // Snapshot of the document from w.saved() before the change. Every key in it that the row does
    // not name must read the same afterwards.
    const auto before = contentsOf (*w.saved());

    row.change (w);

    const auto file = AppConfig::getDefaultConfigFile();
    juce::StringPairArray after;
    // Polls the file for up to 2.5 s and parses it afresh each time. A missing or unparsable file
    // just means waiting on.
    const auto arrived = pumpUntil ([&]
                                    {
                                        const auto document = juce::parseXML (file);

                                        if (document == nullptr)
                                            return false;

                                        // Keeps the latest parse even when it does not match yet,
                                        // so the check below and the failure message see the last
                                        // state read.
                                        after = contentsOf (*document);

                                        // Every expected entry must match in the same read, so a
                                        // file that holds only part of a multi-field change keeps
                                        // the wait going.
                                        for (const auto& [key, value] : row.expected)
                                            if (! matches (after, key, value))
                                                return false;

                                        return true; },
                                    2500);
    // Prints the whole file on failure, which shows which field is wrong or never arrived.
    EXPECT_TRUE (arrived) << "on disk: " << file.loadFileAsString();

    // Walks the keys present before the change. Any of them the row does not name must be
    // unchanged, so an unrelated field that moved fails with its key printed.
    for (const auto& key : before.getAllKeys())
    {
        if (row.expected.count (key) == 0)
        {
            EXPECT_EQ (after[key], before[key]) << key;
        }
    }

    // Removes the file so that nothing is left behind for the next window.
    file.deleteFile();
}

// The saved form of index 2 named Keys. The window's item 2, OSC channel 3 and trackNames[2] all
// produce it, so the remote counts from one while the window, the record and the file count from
// zero.
const juce::String names = "<CustomChannelNames><Channel index=\"2\" name=\"Keys\"/></CustomChannelNames>";

// Builds a one-argument message. The OSC rows hand it straight to the handler, with no socket
// involved.
RemoteMessage message (const juce::String& address, RemoteArgument argument)
{
    return { address, { argument } };
}

// Worked numbers: -6 dB is stored as 10^(-6/20) ≈ 0.501187, which both gain rows expect. The saved
// link list counts from one: the window's link on index 2 gives "3", OSC links on channels 3 then
// 1 give "1,3", and a record's {0, 6} gives "1,7". The pair box's item id 3 is stored as pair 1.
INSTANTIATE_TEST_SUITE_P (
    ByWindowOSCAndFile,
    EverySavedField,
    ::testing::Values (
        // The window
        Row { "WindowGain", [] (Window& w)
              { w.outputMeter()->onGainChanged (-6.0f); },
              { { "outputGain", "~0.501187" } } },
        Row { "WindowPair", [] (Window& w)
              { w.selectors().pair.setSelectedItemIndex (2, juce::sendNotificationSync); },
              { { "selectedOutputPair", "2" } } },
        Row { "WindowOutputDevice", [] (Window& w)
              { w.selectors().output.setText ("Two", juce::sendNotificationSync); },
              { { "selectedOutputDevice", "Two" } } },
        Row { "WindowDim", [] (Window& w)
              { w.outputTab()->getDimButton().triggerClick(); },
              { { "outputDim", "1" } } },
        Row { "WindowMute", [] (Window& w)
              { w.outputTab()->getMuteButton().triggerClick(); },
              { { "outputMute", "1" } } },
        Row { "WindowName", [] (Window& w)
              {
                  // Item 2 is the third track, which the file records under index 2.
                  auto& item = *w.tracks()->getItem (2);
                  item.getNameEditor().setText ("Keys", juce::dontSendNotification);
                  // The name is set without notification and committed through the Return handler,
                  // as typing and pressing Return would.
                  item.handleTextEditorReturnKey(); },
              { { "<CustomChannelNames>", names } } },
        Row { "WindowPanelSize", [] (Window& w)
              { w.panels().setPanelSize (PanelLocation::Left, 300); },
              { { "leftPanelSize", "300" } } },
        Row { "WindowPanelShown", [] (Window& w)
              { w.header().getBottomPanelButton().triggerClick(); },
              { { "bottomPanelVisible", "1" } } },
        Row { "WindowPanelShortcut", [] (Window& w)
              { w->keyPressed (juce::KeyPress ('b', juce::ModifierKeys::commandModifier | juce::ModifierKeys::altModifier, 0)); },
              { { "rightPanelVisible", "1" } } },
        Row { "WindowBounds", [] (Window& w)
              { w.frame.setBounds (140, 120, 900, 640); },
              { { "windowX", "140" }, { "windowY", "120" }, { "windowWidth", "900" }, { "windowHeight", "640" } } },
        Row { "WindowOSCEnabled", [] (Window& w)
              { w.oscTab()->getEnableToggle().setToggleState (true, juce::sendNotificationSync); },
              { { "oscEnabled", "1" } } },
        Row { "WindowOSCListenPort", [] (Window& w)
              { w.typeInto (w.oscTab()->getListenPortEditor(), "9123"); },
              { { "oscListenPort", "9123" } } },
        Row { "WindowOSCFeedbackIP", [] (Window& w)
              { w.typeInto (w.oscTab()->getFeedbackIPEditor(), "127.0.0.2"); },
              { { "oscFeedbackIP", "127.0.0.2" } } },
        Row { "WindowOSCFeedbackPort", [] (Window& w)
              { w.typeInto (w.oscTab()->getFeedbackPortEditor(), "9555"); },
              { { "oscFeedbackPort", "9555" } } },
        Row { "WindowOSCListenOn", [] (Window& w)
              { w.oscTab()->getListenOnBox().setSelectedId (2, juce::sendNotificationSync); },
              { { "oscLoopbackOnly", "1" } } },
        Row { "WindowMono", [] (Window& w)
              { w.outputTab()->getSwitchButton (MonitorSection::Switch::mono).triggerClick(); },
              { { "outputMono", "1" } } },
        Row { "WindowSwap", [] (Window& w)
              { w.outputTab()->getSwitchButton (MonitorSection::Switch::swap).triggerClick(); },
              { { "outputSwap", "1" } } },
        Row { "WindowPolarityLeft", [] (Window& w)
              { w.outputTab()->getSwitchButton (MonitorSection::Switch::polarityLeft).triggerClick(); },
              { { "outputPolarityLeft", "1" } } },
        Row { "WindowPolarityRight", [] (Window& w)
              { w.outputTab()->getSwitchButton (MonitorSection::Switch::polarityRight).triggerClick(); },
              { { "outputPolarityRight", "1" } } },
        Row { "WindowSpeakersBPair", [] (Window& w)
              {
                  // The list is filled from the device's pairs as it opens.
                  auto& tab = *w.outputTab();
                  // Refills the list with the names it already holds, as opening a device would,
                  // so that the item ids exist to be selected.
                  tab.setPairNames (tab.getPairNames());
                  tab.getSpeakersBPairBox().setSelectedId (3, juce::sendNotificationSync); },
              { { "speakersBPair", "1" } } },
        Row { "WindowTrimA", [] (Window& w)
              { w.outputTab()->getTrimSlider (false).setValue (-6.0, juce::sendNotificationSync); },
              { { "speakersATrimDb", "~-6" } } },
        Row { "WindowTrimB", [] (Window& w)
              { w.outputTab()->getTrimSlider (true).setValue (3.5, juce::sendNotificationSync); },
              { { "speakersBTrimDb", "~3.5" } } },
        Row { "WindowLink", [] (Window& w)
              { ChannelMenu::perform (ChannelMenu::link, 2, *w, w.channels(), w.clips()); },
              { { "linkedInputs", "3" } } },
        // The web remote: this computer only, as no test listens on the network
        Row { "WebRemoteEnabled", [] (Window& w)
              { w.session().setOSCLoopbackOnly (true); w.session().setWebRemoteEnabled (true); },
              { { "oscLoopbackOnly", "1" }, { "webRemoteEnabled", "1" }, { "webRemotePin", "*" } } },
        Row { "WebRemotePort", [] (Window& w)
              { w.session().setWebRemotePort (9180); },
              { { "webRemotePort", "9180" } } },
        Row { "WebRemotePairedPhone", [] (Window& w)
              {
                  w.session().setOSCLoopbackOnly (true);
                  w.session().setWebRemoteEnabled (true);
                  // A phone pairs as any client does, over loopback.
                  const auto url = juce::URL ("http://127.0.0.1:" + juce::String (w.web().getPort()) + "/pair").withPOSTData (w.web().getPin());
                  // Posting the PIN to the pairing endpoint must answer with a token, and the
                  // session then saves it, which the <WebRemoteTokens> entry shows.
                  EXPECT_TRUE (url.readEntireTextStream (true).contains ("token")); },
              { { "oscLoopbackOnly", "1" }, { "webRemoteEnabled", "1" }, { "webRemotePin", "*" }, { "<WebRemoteTokens>", "*" } } },
        // OSC
        Row { "OSCSpeakersB", [] (Window& w)
              {
                  // The pair is set first and speakers B switched on after it; the file stores the
                  // switch as "B".
                  w.osc().handleMessage (message ("/output/speakers/b/pair", RemoteArgument::int32 (2)));
                  w.osc().handleMessage (message ("/output/speakers", RemoteArgument::int32 (1))); },
              { { "speakersBPair", "2" }, { "speakers", "B" } } },
        Row { "OSCReference", [] (Window& w)
              { w.osc().handleMessage (message ("/output/gain/reference/set", RemoteArgument::float32 (-12.0f))); },
              { { "referenceGainDb", "~-12" } } },
        Row { "OSCLinks", [] (Window& w)
              {
                  w.osc().handleMessage (message ("/channel/3/link", RemoteArgument::int32 (1)));
                  // The links arrive as 3 then 1, and the file lists them ascending as "1,3".
                  w.osc().handleMessage (message ("/channel/1/link", RemoteArgument::int32 (1))); },
              { { "linkedInputs", "1,3" } } },
        Row { "OSCGainDb", [] (Window& w)
              { w.osc().handleMessage (message ("/output/gain/db", RemoteArgument::float32 (-6.0f))); },
              { { "outputGain", "~0.501187" } } },
        Row { "OSCGainLinear", [] (Window& w)
              { w.osc().handleMessage (message ("/output/gain/linear", RemoteArgument::float32 (0.25f))); },
              { { "outputGain", "0.25" } } },
        Row { "OSCPair", [] (Window& w)
              { w.osc().handleMessage (message ("/output/pair", RemoteArgument::int32 (1))); },
              { { "selectedOutputPair", "1" } } },
        Row { "OSCOutputDevice", [] (Window& w)
              { w.osc().handleMessage (message ("/device/output/select", RemoteArgument::string ("Two"))); },
              { { "selectedOutputDevice", "Two" } } },
        Row { "OSCDim", [] (Window& w)
              { w.osc().handleMessage (message ("/output/dim", RemoteArgument::int32 (1))); },
              { { "outputDim", "1" } } },
        Row { "OSCMute", [] (Window& w)
              { w.osc().handleMessage (message ("/output/mute", RemoteArgument::int32 (1))); },
              { { "outputMute", "1" } } },
        Row { "OSCName", [] (Window& w)
              { w.osc().handleMessage (message ("/channel/3/name", RemoteArgument::string ("Keys"))); },
              { { "<CustomChannelNames>", names } } },
        // A loaded file, which also lists itself among the recent files
        Row { "FileGain", [] (Window& w)
              { w.load ([] (SetupRecord& s)
                        { s.outputGain = 0.5f; }); },
              { { "outputGain", "0.5" }, { "<RecentFiles>", "*" } } },
        Row { "FilePair", [] (Window& w)
              { w.load ([] (SetupRecord& s)
                        { s.outputPair = 2; }); },
              { { "selectedOutputPair", "2" }, { "<RecentFiles>", "*" } } },
        Row { "FileInputDevice", [] (Window& w)
              { w.load ([] (SetupRecord& s)
                        { s.inputDevice = "Two"; }); },
              { { "selectedInputDevice", "Two" }, { "<RecentFiles>", "*" } } },
        Row { "FileDimAndMute", [] (Window& w)
              { w.load ([] (SetupRecord& s)
                        { s.outputDim = s.outputMute = true; }); },
              { { "outputDim", "1" }, { "outputMute", "1" }, { "<RecentFiles>", "*" } } },
        Row { "FileLinks", [] (Window& w)
              { w.load ([] (SetupRecord& s)
                        { s.linkedInputs = { 0, 6 }; }); },
              { { "linkedInputs", "1,7" }, { "<RecentFiles>", "*" } } },
        Row { "FileName", [] (Window& w)
              { w.load ([] (SetupRecord& s)
                        { s.trackNames[2] = "Keys"; }); },
              { { "<CustomChannelNames>", names }, { "<RecentFiles>", "*" } } },
        Row { "FileOSC", [] (Window& w)
              { w.load ([] (SetupRecord& s)
                        { s.osc.listenPort = 9124; s.osc.loopbackOnly = true; s.osc.feedbackIP = "127.0.0.3"; s.osc.feedbackPort = 9556; }); },
              { { "oscListenPort", "9124" }, { "oscLoopbackOnly", "1" }, { "oscFeedbackIP", "127.0.0.3" }, { "oscFeedbackPort", "9556" }, { "<RecentFiles>", "*" } } }),
    CaseName {});

// A failed save shows its reason in the footer in the error colour. Once writes are possible
// again, the retried save succeeds and the footer goes back to naming the input device.
TEST (SessionSaveFailure, TheFooterSaysWhyUntilASaveSucceeds)
{
    Window w;
    const auto good = w.saved()->toString();
    auto& footer = w.footer().getInputLabel();

    {
        // Caps the file at half the length of a good document while this block runs, so no
        // complete save can fit.
        FileSizeLimit full ((rlim_t) good.length() / 2);
        // The rename gives the keeper something to save, and its text is what the recovered file
        // is later checked for.
        w.channels().rename (0, juce::String::repeatedString ("a long name ", 5));
        EXPECT_TRUE (pumpUntil ([&footer]
                                { return footer.getText() == "Settings not saved: write: File too large"; },
                                2500))
            << footer.getText();
        // The error text alone is not enough; it must also be shown in the scheme's error colour.
        EXPECT_EQ (footer.findColour (juce::Label::textColourId), ColorScheme::Error);
    }

    // The limit was lifted when the block ended. Recovery must come within one retry delay plus
    // two ticks, the keeper's own timing.
    EXPECT_TRUE (pumpUntil ([&footer]
                            { return footer.getText() == "Input: One"; },
                            SessionKeeper::retryDelayMs + 2 * SessionKeeper::tickMs))
        << footer.getText();
    // The retried save carries the name that was changed while writes were failing.
    EXPECT_TRUE (AppConfig::getDefaultConfigFile().loadFileAsString().contains ("a long name"));
    // Removes the file that the retry wrote.
    AppConfig::getDefaultConfigFile().deleteFile();
}
} // namespace
