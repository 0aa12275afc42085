#pragma once

#include <juce_core/juce_core.h>

/** The running application's bundle: on Linux the folder that holds the
    executable, with Contents/Info.plist and Contents/Resources beside it.
*/
class BundleInfo final
{
public:
    static juce::File getBundleFolder();
    static juce::File getInfoPlist();
    static juce::File getResourcesFolder();

    /** The CFBundleShortVersionString of the first dict in the property list,
        or fallback when the file, the dict or the string is missing. */
    static juce::String readShortVersion (const juce::File& infoPlist, const juce::String& fallback);

    static juce::String getShortVersion (const juce::String& fallback);

private:
    BundleInfo() = delete;
};
