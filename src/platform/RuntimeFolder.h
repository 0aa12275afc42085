#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>
#include <unistd.h>

/** The private folder the instance sockets and their locks live in. Anyone who
    could enter it could pose as a running instance or block the start, so a
    folder is used only when it is no link, is the user's own and is closed to
    everyone else; the folder it is made in is left as it is.
*/
class RuntimeFolder final
{
public:
    /** Makes `folder` (mode 0700) when it is missing; true when it is then private
        to `user`, otherwise false and why. Changes nothing that exists. */
    static bool prepare (const juce::File& folder, uid_t user, juce::String& problem);

    /** "audio-corvane" in $XDG_RUNTIME_DIR; without one, "/tmp/audio-corvane-<uid>";
        when neither is private, "audio-corvane" in the user's cache folder; when
        none is, a fresh private folder in /tmp. */
    static juce::File choose (uid_t user = ::geteuid());

    /** The candidates choose() tries, in order. */
    static juce::Array<juce::File> getCandidates (uid_t user);

    /** The first of `candidates` that prepare() accepts, or juce::File() when none is. */
    static juce::File chooseAmong (const juce::Array<juce::File>& candidates, uid_t user);

private:
    RuntimeFolder() = delete;
};
