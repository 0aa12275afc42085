#include "config/ConfigurationFileType.h"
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

TEST_F (ConfigurationFileTypeTest, MagicAndRootElementKnowASavedConfiguration)
{
    juce::TemporaryFile saved (ConfigurationFileType::extension);
    ConfigFile config;
    config.setup.trackNames = { { 0, "Kick" } };
    ASSERT_TRUE (config.saveToFile (saved.getFile()));

    const auto* match = type->getChildByName ("magic") != nullptr ? type->getChildByName ("magic")->getChildByName ("match") : nullptr;
    ASSERT_NE (match, nullptr);
    const auto range = juce::StringArray::fromTokens (match->getStringAttribute ("offset"), ":", {});
    ASSERT_EQ (range.size(), 2);

    const auto text = saved.getFile().loadFileAsString();
    const auto found = text.indexOf (match->getStringAttribute ("value"));
    EXPECT_GE (found, range[0].getIntValue());
    EXPECT_LE (found, range[1].getIntValue());

    const auto root = juce::parseXML (saved.getFile());
    ASSERT_NE (root, nullptr);
    ASSERT_NE (type->getChildByName ("root-XML"), nullptr);
    EXPECT_EQ (type->getChildByName ("root-XML")->getStringAttribute ("localName"), root->getTagName());
}
} // namespace
