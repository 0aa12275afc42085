/*
 * Turns a configuration record into the text of a ".corvane" file and back, and checks it before
 * use. toBytes builds one XML root from the routing, OSC and names parts. Loading checks in turn
 * that the path is a readable file, that its bytes parse as XML and that the root has the expected
 * tag, and only then replaces the record. validate is separate, so a caller loads first and then
 * decides whether to apply.
 */
#include "config/ConfigFile.h"

#include "config/SetupRecordXml.h"
#include "platform/AtomicFileWrite.h"
#include "platform/SafeXml.h"

namespace
{
// One vocabulary serves both writing and reading, so the names a save uses are the ones a load
// looks for.
const SetupRecordXml::Vocabulary words { "targetInputDevice", "targetOutputDevice", "TrackNames", "Track" };
} // namespace

juce::MemoryBlock ConfigFile::toBytes() const
{
    juce::XmlElement root ("AudioCorvaneConfiguration");
    root.setAttribute ("version", "1");
    SetupRecordXml::writeRouting (setup, root, words);
    SetupRecordXml::writeOSC (setup.osc, root);
    SetupRecordXml::writeNames (setup, root, words);

    const auto text = root.toString();
    // The block holds the UTF-8 bytes without a terminating zero, and these are the bytes
    // saveToFile writes.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

bool ConfigFile::saveToFile (const juce::File& file) const
{
    // The writer returns a reason text, so an empty one means the file was written.
    return AtomicFileWrite::write (file, toBytes()).isEmpty();
}

bool ConfigFile::loadFromFile (const juce::File& file)
{
    juce::String reason;
    return loadFromFile (file, reason);
}

bool ConfigFile::loadFromFile (const juce::File& file, juce::String& reason)
{
    const auto path = file.getFullPathName();

    if (! file.existsAsFile())
    {
        reason = path + (file.exists() ? " is not a file" : " does not exist");
        return false;
    }

    if (! file.hasReadAccess())
    {
        reason = path + " cannot be read";
        return false;
    }

    const auto root = SafeXml::parse (file);

    if (root == nullptr)
    {
        reason = path + " is not readable XML";
        return false;
    }

    // The tag is compared without case, so <audiocorvaneconfiguration> is accepted; the reason
    // quotes the tag that was found.
    if (! root->getTagName().equalsIgnoreCase ("AudioCorvaneConfiguration"))
    {
        reason = path + " is not an Audio Corvane configuration (its root element is <" + root->getTagName() + ">)";
        return false;
    }

    *this = ConfigFile {};

    // The record was reset to defaults just above, so read starts from them rather than from
    // whatever an earlier load left.
    SetupRecordXml::read (*root, setup, words);
    return true;
}

bool ConfigFile::validate (juce::String& message) const
{
    // Written so that a gain that reads as not-a-number fails too.
    if (! (setup.outputGain >= 0.0f && setup.outputGain <= 10.0f))
    {
        message = "Invalid output gain: " + juce::String (setup.outputGain) + " (must be 0.0-10.0)";
        return false;
    }

    if (setup.outputPair < 0)
    {
        message = "Invalid output pair: " + juce::String (setup.outputPair) + " (must be >= 0)";
        return false;
    }

    // Example: an entry at index 128 fails because maxChannelIndex is 127, and the first bad entry
    // met ends the check.
    for (const auto& [index, name] : setup.trackNames)
    {
        if (index < 0 || index > maxChannelIndex)
        {
            message = "Invalid channel index: " + juce::String (index) + " (must be 0-" + juce::String (maxChannelIndex) + ")";
            return false;
        }

        if (name.length() > maxNameLength)
        {
            message = "Custom name too long for channel " + juce::String (index) + " (max " + juce::String (maxNameLength) + " characters)";
            return false;
        }
    }

    return true;
}

juce::String ConfigFile::getLoadFailedMessage (const juce::File& file)
{
    return "Failed to load configuration file:\n" + file.getFullPathName()
           + "\n\nPossible causes:\n" + juce::String::fromUTF8 ("• Insufficient file permissions\n• File is not a valid .corvane configuration file");
}
