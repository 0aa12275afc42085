/*
 * Moves the session record to and from an XML document. readFrom takes each attribute through the
 * SetupRecordXml helpers, reads the PIN directly, and rebuilds the token and recent-file lists
 * from child elements. toXml writes the same names back, leaving out window bounds that are not
 * set, an empty PIN and empty lists. writeTo serialises that document and hands the bytes to
 * AtomicFileWrite.
 */
#include "config/AppConfig.h"

#include "config/RecentFilesManager.h"
#include "config/SetupRecordXml.h"
#include "platform/AtomicFileWrite.h"
#include "platform/SafeXml.h"
#include "platform/SessionName.h"

namespace
{
// The names this document gives the device selections and the custom channel names, passed to
// every SetupRecordXml call that reads or writes them.
const SetupRecordXml::Vocabulary words { "selectedInputDevice", "selectedOutputDevice", "CustomChannelNames", "Channel" };
} // namespace

juce::File AppConfig::getDefaultConfigFile()
{
    // The manager's folder is made by the first save: a missing one means defaults.
    if (SessionName::isManaged())
        return SessionName::getManagedFolder().getChildFile ("config.xml");

    // Created here when missing, so that a later write has a folder to go into.
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Audio Corvane");

    if (! folder.isDirectory())
        folder.createDirectory();

    return folder.getChildFile (SessionName::getSessionFileName());
}

void AppConfig::readFrom (const juce::File& file)
{
    // A file SafeXml cannot parse yields nothing, and every field keeps its value.
    if (const auto document = SafeXml::parse (file))
        readFrom (*document);
}

void AppConfig::readFrom (const juce::XmlElement& e)
{
    SetupRecordXml::read (e, setup, words);
    SetupRecordXml::readBool (e, "leftPanelVisible", leftPanelVisible);
    SetupRecordXml::readBool (e, "rightPanelVisible", rightPanelVisible);
    SetupRecordXml::readBool (e, "bottomPanelVisible", bottomPanelVisible);
    SetupRecordXml::readInt (e, "leftPanelSize", leftPanelSize);
    SetupRecordXml::readInt (e, "rightPanelSize", rightPanelSize);
    SetupRecordXml::readInt (e, "bottomPanelSize", bottomPanelSize);
    SetupRecordXml::readInt (e, "windowX", windowX);
    SetupRecordXml::readInt (e, "windowY", windowY);
    SetupRecordXml::readInt (e, "windowWidth", windowWidth);
    SetupRecordXml::readInt (e, "windowHeight", windowHeight);
    SetupRecordXml::readBool (e, "windowShown", windowShown);
    SetupRecordXml::readBool (e, "meterBridge", meterBridge);
    SetupRecordXml::readBool (e, "outputMono", monitor.mono);
    SetupRecordXml::readBool (e, "outputSwap", monitor.swap);
    SetupRecordXml::readBool (e, "outputPolarityLeft", monitor.polarityLeft);
    SetupRecordXml::readBool (e, "outputPolarityRight", monitor.polarityRight);

    // Only when the attribute is present: " b " selects B, and any other value, such as "A" or
    // "C", selects A.
    if (e.hasAttribute ("speakers"))
        monitor.speakersB = e.getStringAttribute ("speakers").trim().equalsIgnoreCase ("B");

    SetupRecordXml::readInt (e, "speakersBPair", monitor.speakersBPair);
    SetupRecordXml::readFloat (e, "speakersATrimDb", monitor.speakersATrimDb);
    SetupRecordXml::readFloat (e, "speakersBTrimDb", monitor.speakersBTrimDb);
    SetupRecordXml::readFloat (e, "referenceGainDb", monitor.referenceGainDb);

    SetupRecordXml::readBool (e, "webRemoteEnabled", webRemoteEnabled);
    SetupRecordXml::readInt (e, "webRemotePort", webRemotePort);
    // Read without a presence check, so a document without the attribute leaves the PIN empty;
    // toXml omits an empty PIN, so the two agree.
    webRemotePin = e.getStringAttribute ("webRemotePin");

    // The lists are cleared first, so reading replaces them rather than appending. Tag names match
    // ignoring case, and entries with an empty attribute are skipped.
    webRemoteTokens.clear();

    if (const auto* tokens = SetupRecordXml::firstChildNamed (e, "WebRemoteTokens"))
        for (auto* token : tokens->getChildIterator())
            if (token->getTagName().equalsIgnoreCase ("Token") && token->getStringAttribute ("sha256").isNotEmpty())
                webRemoteTokens.add (token->getStringAttribute ("sha256"));

    recentFiles.clear();

    if (const auto* recent = SetupRecordXml::firstChildNamed (e, "RecentFiles"))
        for (auto* file : recent->getChildIterator())
            if (file->getTagName().equalsIgnoreCase ("File") && file->getStringAttribute ("path").isNotEmpty())
                recentFiles.add (file->getStringAttribute ("path"));

    // A longer list, written by hand or by an older version, would push entries onto
    // the ids of the menu's other items.
    recentFiles.removeRange (RecentFilesManager::maxFiles, recentFiles.size());
}

std::unique_ptr<juce::XmlElement> AppConfig::toXml() const
{
    auto document = std::make_unique<juce::XmlElement> ("AudioCorvaneConfig");
    document->setAttribute ("version", "1");
    SetupRecordXml::writeRouting (setup, *document, words);
    // Booleans are written as "1" and "0".
    document->setAttribute ("outputMono", monitor.mono ? "1" : "0");
    document->setAttribute ("outputSwap", monitor.swap ? "1" : "0");
    document->setAttribute ("outputPolarityLeft", monitor.polarityLeft ? "1" : "0");
    document->setAttribute ("outputPolarityRight", monitor.polarityRight ? "1" : "0");
    document->setAttribute ("speakers", monitor.speakersB ? "B" : "A");
    document->setAttribute ("speakersBPair", monitor.speakersBPair);
    // Floats are widened to double for the attribute.
    document->setAttribute ("speakersATrimDb", (double) monitor.speakersATrimDb);
    document->setAttribute ("speakersBTrimDb", (double) monitor.speakersBTrimDb);
    document->setAttribute ("referenceGainDb", (double) monitor.referenceGainDb);
    document->setAttribute ("leftPanelVisible", leftPanelVisible ? "1" : "0");
    document->setAttribute ("rightPanelVisible", rightPanelVisible ? "1" : "0");
    document->setAttribute ("bottomPanelVisible", bottomPanelVisible ? "1" : "0");
    document->setAttribute ("leftPanelSize", leftPanelSize);
    document->setAttribute ("rightPanelSize", rightPanelSize);
    document->setAttribute ("bottomPanelSize", bottomPanelSize);

    // Bounds are written only when both sizes are positive, so a document from a first start
    // carries no bounds attributes.
    if (windowWidth > 0 && windowHeight > 0)
    {
        document->setAttribute ("windowX", windowX);
        document->setAttribute ("windowY", windowY);
        document->setAttribute ("windowWidth", windowWidth);
        document->setAttribute ("windowHeight", windowHeight);
    }

    document->setAttribute ("windowShown", windowShown ? "1" : "0");

    SetupRecordXml::writeOSC (setup.osc, *document);
    document->setAttribute ("webRemoteEnabled", webRemoteEnabled ? "1" : "0");
    document->setAttribute ("webRemotePort", webRemotePort);

    // An empty PIN is left out, and reading that document gives an empty PIN again.
    if (webRemotePin.isNotEmpty())
        document->setAttribute ("webRemotePin", webRemotePin);

    // The element is written only for a non-empty list; readFrom clears the list first, so its
    // absence reads back as empty.
    if (! webRemoteTokens.isEmpty())
    {
        auto* tokens = document->createNewChildElement ("WebRemoteTokens");

        for (const auto& hash : webRemoteTokens)
            tokens->createNewChildElement ("Token")->setAttribute ("sha256", hash);
    }

    document->setAttribute ("meterBridge", meterBridge ? "1" : "0");
    SetupRecordXml::writeNames (setup, *document, words);

    // Written in list order, which readFrom keeps when it trims to maxFiles.
    if (! recentFiles.isEmpty())
    {
        auto* recent = document->createNewChildElement ("RecentFiles");

        for (const auto& path : recentFiles)
            recent->createNewChildElement ("File")->setAttribute ("path", path);
    }

    return document;
}

juce::String AppConfig::writeTo (const juce::File& file) const
{
    // The text's UTF-8 bytes are passed on, and AtomicFileWrite's answer is returned as is: empty
    // on success, otherwise the reason.
    const auto text = toXml()->toString();
    return AtomicFileWrite::write (file, { text.toRawUTF8(), text.getNumBytesAsUTF8() });
}
