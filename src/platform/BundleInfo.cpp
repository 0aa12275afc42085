/*
 * Finds the bundle folder from the running executable, derives the Info.plist and Resources paths
 * beneath it, and reads the short version from the property list through SafeXml, falling back on
 * any missing piece.
 */
#include "platform/BundleInfo.h"

#include "platform/SafeXml.h"

juce::File BundleInfo::getBundleFolder()
{
#if JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::currentApplicationFile);
#else
    // The kernel's record of the executable: a start through PATH (as the desktop
    // entry starts it) or through bin/audio-corvane still finds Contents/.
    return juce::File::getSpecialLocation (juce::File::hostApplicationPath).getParentDirectory();
#endif
}

juce::File BundleInfo::getInfoPlist()
{
    return getBundleFolder().getChildFile ("Contents/Info.plist");
}

juce::File BundleInfo::getResourcesFolder()
{
    return getBundleFolder().getChildFile ("Contents/Resources");
}

juce::String BundleInfo::readShortVersion (const juce::File& infoPlist, const juce::String& fallback)
{
    if (! infoPlist.existsAsFile())
        return fallback;

    const auto document = SafeXml::parse (infoPlist);

    if (document == nullptr)
        return fallback;

    // The first child tagged dict, matched without regard to case, is the one searched.
    const juce::XmlElement* dict = nullptr;

    for (auto* child : document->getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("dict"))
        {
            dict = child;
            break;
        }
    }

    if (dict == nullptr)
        return fallback;

    // Each key element sets or clears this flag, so only the element right after a
    // CFBundleShortVersionString key can supply the value. If that element is not a string, the
    // flag resets, and a later string is not mistaken for the version.
    bool versionKeySeen = false;

    for (auto* child : dict->getChildIterator())
    {
        if (child->getTagName() == "key")
        {
            versionKeySeen = child->getAllSubText() == "CFBundleShortVersionString";
            continue;
        }

        if (versionKeySeen)
        {
            if (child->getTagName() == "string")
                return child->getAllSubText();

            versionKeySeen = false;
        }
    }

    // Reached when the key is absent, is last, or is followed by something other than a string.
    return fallback;
}

juce::String BundleInfo::getShortVersion (const juce::String& fallback)
{
    return readShortVersion (getInfoPlist(), fallback);
}
