#include "config/ConfigurationFileType.h"
#include "config/AppConfig.h"
#include "config/ConfigFile.h"

#include <gtest/gtest.h>

namespace
{
// The installed MIME definition, the desktop entry and the app must name one type,
// and the definition must know the files the app writes.
class ConfigurationFileTypeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        definition = juce::parseXML (resources.getChildFile ("audio-corvane-mime.xml"));
        ASSERT_NE (definition, nullptr);
        type = definition->getChildByName ("mime-type");
        ASSERT_NE (type, nullptr);
    }

    const juce::File resources { CORVANE_TEST_RESOURCES_DIR };
    std::unique_ptr<juce::XmlElement> definition;
    juce::XmlElement* type = nullptr;
};

TEST_F (ConfigurationFileTypeTest, DefinitionDesktopEntryAndDialogsAgree)
{
    EXPECT_EQ (type->getStringAttribute ("type"), ConfigurationFileType::mimeType);
    EXPECT_EQ (type->getChildElementAllSubText ("comment", {}), "Audio Corvane configuration");
    ASSERT_NE (type->getChildByName ("glob"), nullptr);
    EXPECT_EQ (type->getChildByName ("glob")->getStringAttribute ("pattern"), ConfigurationFileType::pattern);

    const auto entry = juce::StringArray::fromLines (resources.getChildFile ("audio-corvane.desktop.in").loadFileAsString());
    EXPECT_TRUE (entry.contains ("MimeType=" + juce::String (ConfigurationFileType::mimeType) + ";"));
    EXPECT_TRUE (entry.contains ("Exec=audio-corvane %f"));
}

/** Where the definition's magic finds its text in `text`, or -1 outside its range. */
int findMagic (const juce::XmlElement& type, const juce::String& text)
{
    const auto* magic = type.getChildByName ("magic");
    const auto* match = magic != nullptr ? magic->getChildByName ("match") : nullptr;

    if (match == nullptr)
        return -1;

    const auto range = juce::StringArray::fromTokens (match->getStringAttribute ("offset"), ":", {});
    const auto found = text.indexOf (match->getStringAttribute ("value"));
    return range.size() == 2 && found >= range[0].getIntValue() && found <= range[1].getIntValue() ? found : -1;
}

TEST_F (ConfigurationFileTypeTest, MagicAndRootElementKnowASavedConfiguration)
{
    juce::TemporaryFile saved (ConfigurationFileType::extension);
    ConfigFile config;
    config.setup.trackNames = { { 0, "Kick" } };
    ASSERT_TRUE (config.saveToFile (saved.getFile()));

    EXPECT_GE (findMagic (*type, saved.getFile().loadFileAsString()), 0);

    const auto root = juce::parseXML (saved.getFile());
    ASSERT_NE (root, nullptr);
    ASSERT_NE (type->getChildByName ("root-XML"), nullptr);
    EXPECT_EQ (type->getChildByName ("root-XML")->getStringAttribute ("localName"), root->getTagName());
}

// The session file's root begins like a configuration's: a session file that lost
// its name must not be offered to the app as a configuration.
TEST_F (ConfigurationFileTypeTest, MagicLeavesTheSessionFileAlone)
{
    juce::TemporaryFile session (".xml");
    AppConfig state;
    state.setup.trackNames = { { 0, "Kick" } };
    ASSERT_EQ (state.writeTo (session.getFile()), juce::String());

    const auto text = session.getFile().loadFileAsString();
    ASSERT_TRUE (text.contains ("<AudioCorvaneConfig "));
    EXPECT_EQ (findMagic (*type, text), -1) << text;
}
} // namespace
