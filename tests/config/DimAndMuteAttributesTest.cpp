// Dim and mute in the session file and in configuration files: written right after
// the gain, read back, and off when a file does not have them.

#include "config/AppConfig.h"
#include "config/ConfigFile.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A file format as a write function and a read function, so one parameterised test covers both the
// session file and the configuration file.
struct FileKind
{
    const char* name;
    std::function<juce::String (const SetupRecord&)> write;
    /** Reads the text into a record that held `before`. */
    std::function<SetupRecord (const juce::String& text, const SetupRecord& before)> read;
};

juce::String textOf (const juce::File& file)
{
    return file.loadFileAsString();
}

// Written through AppConfig into a temporary file and read back as text before the file is
// deleted. The reader starts from `before`, so a missing attribute can be seen to reset a value
// rather than keep it.
const FileKind sessionFile {
    "SessionFile",
    [] (const SetupRecord& record)
    {
        AppConfig config;
        config.setup = record;
        juce::TemporaryFile file (".xml");
        EXPECT_EQ (config.writeTo (file.getFile()), juce::String());
        return textOf (file.getFile());
    },
    [] (const juce::String& text, const SetupRecord& before)
    {
        AppConfig config;
        config.setup = before;
        juce::TemporaryFile file (".xml");
        file.getFile().replaceWithText (text);
        config.readFrom (file.getFile());
        return config.setup;
    }
};

// The same round trip through ConfigFile with a .corvane file; here the load itself must also
// succeed.
const FileKind configurationFile {
    "ConfigurationFile",
    [] (const SetupRecord& record)
    {
        ConfigFile config;
        config.setup = record;
        juce::TemporaryFile file (".corvane");
        EXPECT_TRUE (config.saveToFile (file.getFile()));
        return textOf (file.getFile());
    },
    [] (const juce::String& text, const SetupRecord& before)
    {
        ConfigFile config;
        config.setup = before;
        juce::TemporaryFile file (".corvane");
        file.getFile().replaceWithText (text);
        EXPECT_TRUE (config.loadFromFile (file.getFile()));
        return config.setup;
    }
};

class DimAndMuteAttributes : public ::testing::TestWithParam<FileKind>
{
};

TEST_P (DimAndMuteAttributes, AreWrittenRightAfterTheGainAndReadBack)
{
    // Each pass sets exactly one flag, so swapped attributes would not pass.
    for (const auto& [dim, mute] : { std::pair { true, false }, std::pair { false, true } })
    {
        SetupRecord record;
        record.outputGain = 0.5f;
        record.outputDim = dim;
        record.outputMute = mute;
        const auto text = GetParam().write (record);

        // For dim on and mute off this is outputGain="0.5" outputDim="1" outputMute="0", in that
        // order.
        const auto expected = juce::String ("outputGain=\"0.5\" outputDim=\"") + (dim ? "1" : "0") + "\" outputMute=\"" + (mute ? "1" : "0") + "\"";
        // The writer may break the attribute line anywhere.
        EXPECT_TRUE (text.replace ("\r\n", " ").removeCharacters (" ").contains (expected.removeCharacters (" "))) << text;

        const auto back = GetParam().read (text, {});
        EXPECT_EQ (back.outputDim, dim);
        EXPECT_EQ (back.outputMute, mute);
        EXPECT_EQ (back.outputGain, 0.5f);
    }
}

TEST_P (DimAndMuteAttributes, AFileWithoutThemReadsAsOff)
{
    SetupRecord record;
    record.outputDim = true;
    record.outputMute = true;
    // Deleting the attributes with value 1 removes both, since the record has both on; the
    // assertion checks they are really gone.
    const auto text = GetParam().write (record).replace ("outputDim=\"1\"", "").replace ("outputMute=\"1\"", "");
    ASSERT_FALSE (text.contains ("outputDim"));

    // Even over a record that had both on.
    const auto back = GetParam().read (text, record);
    // Absent attributes read as false even though the record passed in had both set.
    EXPECT_FALSE (back.outputDim);
    EXPECT_FALSE (back.outputMute);
}

INSTANTIATE_TEST_SUITE_P (Files, DimAndMuteAttributes, ::testing::Values (sessionFile, configurationFile), CaseName {});
} // namespace
