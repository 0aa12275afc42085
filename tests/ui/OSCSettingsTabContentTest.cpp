#include "ui/OSCSettingsTabContent.h"
#include "look/ColorScheme.h"

#include <gtest/gtest.h>

namespace
{
struct Tab
{
    Tab()
    {
        tab.setSettings (false, 9000, "127.0.0.1", 9001);
        tab.onListenPortChanged = [this] (int port)
        { ports.push_back (port); };
        tab.onFeedbackTargetChanged = [this] (const juce::String& ip, int port)
        { targets.add (ip + ":" + juce::String (port)); };
    }

    // Sets the text without notification, so only the explicit Return handler call commits it.
    void commitPort (const juce::String& text)
    {
        tab.getListenPortEditor().setText (text, juce::dontSendNotification);
        tab.textEditorReturnKeyPressed (tab.getListenPortEditor());
    }

    OSCSettingsTabContent tab;
    std::vector<int> ports;
    juce::StringArray targets;
};

TEST (OSCTab, ListenPortsOutsideTheRangeOrUnchangedAreIgnored)
{
    Tab t;
    // 0 and 70000 fall outside the port range, and 9000 equals the current port, so none of the
    // three is reported.
    t.commitPort ("0");
    t.commitPort ("70000");
    t.commitPort ("9000");
    EXPECT_TRUE (t.ports.empty());

    t.commitPort ("9100");
    EXPECT_EQ (t.ports, std::vector<int> ({ 9100 }));
    EXPECT_EQ (t.tab.getListenPort(), 9100);

    // Losing focus recommits 9100, which is now the current port, so nothing new is reported.
    t.tab.textEditorFocusLost (t.tab.getListenPortEditor()); // the same value again
    EXPECT_EQ (t.ports.size(), 1u);
}

TEST (OSCTab, TheEditorsAdmitOnlyDigitsAndDotsUpToTheirLengths)
{
    Tab t;
    auto& port = t.tab.getListenPortEditor();
    port.setText ({}, juce::dontSendNotification);
    // Non-digits are dropped and the port editor keeps at most five characters, so "12a34567"
    // becomes "12345". The IP editor admits digits and dots up to fifteen characters, so both the
    // x and the trailing 9 are lost.
    port.insertTextAtCaret ("12a34567");
    EXPECT_EQ (port.getText(), "12345");

    auto& ip = t.tab.getFeedbackIPEditor();
    ip.setText ({}, juce::dontSendNotification);
    ip.insertTextAtCaret ("192.168.100.200x9");
    EXPECT_EQ (ip.getText(), "192.168.100.200");
}

TEST (OSCTab, TheFeedbackTargetIsReportedAsTyped)
{
    Tab t;
    // An emptied feedback port is reported as port 0 rather than rejected. IP and port are always
    // reported together, whichever editor commits.
    t.tab.getFeedbackPortEditor().setText ({}, juce::dontSendNotification);
    t.tab.textEditorReturnKeyPressed (t.tab.getFeedbackPortEditor());
    t.tab.getFeedbackIPEditor().setText ("10.0.0.5", juce::dontSendNotification);
    t.tab.getFeedbackPortEditor().setText ("9300", juce::dontSendNotification);
    t.tab.textEditorFocusLost (t.tab.getFeedbackIPEditor());

    EXPECT_EQ (t.targets, juce::StringArray ({ "127.0.0.1:0", "10.0.0.5:9300" }));
}

TEST (OSCTab, TheStatusLineNamesThePortActuallyBound)
{
    Tab t;
    t.tab.setLocalAddress ("192.0.2.7");
    t.tab.setBoundPort (9001);
    t.tab.setStatus (true, "Port 9000 in use, listening on 9001");

    // The status joins a filled dot, the message and the local address with the bound port (9001),
    // not the requested one. The copy button offers that same address.
    EXPECT_EQ (t.tab.getStatusValueLabel().getText(), juce::String::fromUTF8 ("● Port 9000 in use, listening on 9001 on 192.0.2.7:9001"));
    EXPECT_EQ (t.tab.getStatusValueLabel().findColour (juce::Label::textColourId), ColorScheme::Success);
    EXPECT_EQ (t.tab.getCopyButton().getButtonText(), "Copy 192.0.2.7:9001");

    // When inactive, the address is left off, the dot is hollow and the text turns secondary.
    t.tab.setStatus (false, "Disabled");
    EXPECT_EQ (t.tab.getStatusValueLabel().getText(), juce::String::fromUTF8 ("○ Disabled"));
    EXPECT_EQ (t.tab.getStatusValueLabel().findColour (juce::Label::textColourId), ColorScheme::TextSecondary);
}

TEST (OSCTab, ThisComputerOnlyOffersTheLoopbackAddressNotTheNetworks)
{
    Tab t;
    t.tab.setLocalAddress ("192.0.2.7");
    t.tab.setLoopbackOnly (true);
    t.tab.setStatus (true, "Listening on port 9000");
    EXPECT_EQ (t.tab.getStatusValueLabel().getText(), juce::String::fromUTF8 ("● Listening on port 9000 on 127.0.0.1:9000"));
    EXPECT_EQ (t.tab.getCopyButton().getButtonText(), "Copy 127.0.0.1:9000");

    // Chosen in the tab, the other way and back: the address follows at once.
    t.tab.getListenOnBox().setSelectedId (1, juce::sendNotificationSync);
    // Item 1 of the listen-on box selects the network address and item 2 selects loopback only.
    // Both the status and the button follow synchronously.
    EXPECT_EQ (t.tab.getStatusValueLabel().getText(), juce::String::fromUTF8 ("● Listening on port 9000 on 192.0.2.7:9000"));
    EXPECT_EQ (t.tab.getCopyButton().getButtonText(), "Copy 192.0.2.7:9000");
    t.tab.getListenOnBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (t.tab.getCopyButton().getButtonText(), "Copy 127.0.0.1:9000");

    // Copying writes the shown address to the system clipboard, so this case reads the real
    // clipboard back.
    t.tab.copyToClipboard();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "127.0.0.1:9000");
}

TEST (OSCTab, CopyingSaysCopied)
{
    Tab t;
    t.tab.setLocalAddress ("192.0.2.7");
    t.tab.copyToClipboard();
    // After copying, the button shows a confirmation instead of the address.
    EXPECT_EQ (t.tab.getCopyButton().getButtonText(), "Copied!");
}

TEST (OSCTab, TheRowsAreCentredAndFilledFromTheLeft)
{
    Tab t;
    t.tab.setBounds (0, 0, 800, 106);
    // The two 30-high rows with a 5-pixel gap take 65 of the 106 pixels and are centred: 20 above,
    // 21 below. That puts the rows at y 20 and y 55.
    EXPECT_EQ (t.tab.getStatusValueLabel().getBounds(), juce::Rectangle<int> (66, 20, 718, 30));
    EXPECT_EQ (t.tab.getEnableToggle().getBounds(), juce::Rectangle<int> (16, 55, 100, 30));
    EXPECT_EQ (t.tab.getListenPortEditor().getBounds(), juce::Rectangle<int> (203, 55, 60, 30));
    EXPECT_EQ (t.tab.getFeedbackPortEditor().getBounds(), juce::Rectangle<int> (531, 55, 60, 30));
}
TEST (OSCTab, ShowsDiscoveryAndSubscribersAndChoosesWhereItListens)
{
    Tab t;
    t.tab.setAdvertisingStatus ("Not advertised (no DNS-SD service)");
    // The remote info label combines the advertising status with both subscriber counts.
    t.tab.setSubscriberCount (2, 1);
    EXPECT_TRUE (t.tab.getRemoteInfoLabel().getText().startsWith ("Not advertised (no DNS-SD service)"));
    EXPECT_TRUE (t.tab.getRemoteInfoLabel().getText().contains ("Subscribers: 2"));
    EXPECT_TRUE (t.tab.getRemoteInfoLabel().getText().contains ("Meter subscribers: 1"));

    std::vector<bool> chosen;
    t.tab.onLoopbackOnlyChanged = [&] (bool loopbackOnly)
    { chosen.push_back (loopbackOnly); };
    // Setting loopback-only from code only updates the box. onLoopbackOnlyChanged fires only for a
    // choice made in the box, here item 1, which reports false.
    t.tab.setLoopbackOnly (true); // shown, not reported
    EXPECT_EQ (t.tab.getListenOnBox().getText(), "This computer only");
    t.tab.getListenOnBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (chosen, std::vector<bool> ({ false }));
}
} // namespace
