#pragma once

#include "config/SetupRecord.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The session state: what the window comes back with at the next start, kept in
    "config.xml". The keeper writes it whenever it differs from the file, so a new
    field needs nothing but its place in toXml and readFrom. [message thread]
*/
struct AppConfig
{
    SetupRecord setup;
    bool leftPanelVisible = true;
    bool rightPanelVisible = false;
    bool bottomPanelVisible = false;
    int leftPanelSize = 250;
    int rightPanelSize = 250;
    int bottomPanelSize = 150;
    /** The main window's bounds on the desktop; a width or height of 0 means none yet
        (a first start: the default size, centred). */
    int windowX = 0;
    int windowY = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    /** Whether the window was shown: a session manager's run starts hidden unless it was. */
    bool windowShown = false;
    /** The meter bridge is shown whatever the window's size. */
    bool meterBridge = false;
    juce::StringArray recentFiles;
    /** The web remote: kept in the session only, never in configuration files. The
        PIN is made when the remote is first switched on; each paired phone is kept
        as its token's SHA-256. */
    bool webRemoteEnabled = false;
    int webRemotePort = 9080;
    juce::String webRemotePin;
    juce::StringArray webRemoteTokens;

    /** The monitor section as the room has it: kept in the session, never in a
        configuration file. */
    struct Monitor
    {
        bool mono = false;
        bool swap = false;
        bool polarityLeft = false;
        bool polarityRight = false;
        bool speakersB = false;
        int speakersBPair = -1;
        float speakersATrimDb = 0.0f;
        float speakersBTrimDb = 0.0f;
        float referenceGainDb = 0.0f;
    };

    Monitor monitor;

    /** "config.xml" in the "Audio Corvane" folder of the user's application data,
        which is created when missing; under a session manager, in its folder. */
    static juce::File getDefaultConfigFile();

    /** Reads the file into this record; a missing or unreadable file leaves the
        defaults. */
    void readFrom (const juce::File& file);
    void readFrom (const juce::XmlElement& document);

    std::unique_ptr<juce::XmlElement> toXml() const;

    /** Writes the document atomically and checked (see AtomicFileWrite); empty
        when written, else why not. */
    juce::String writeTo (const juce::File& file) const;
};
