#include "platform/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

bool RuntimeFolder::prepare (const juce::File& folder, uid_t user, juce::String& problem)
{
    const auto path = folder.getFullPathName();

    if (mkdir (path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
    {
        problem = "cannot create " + path + ": " + juce::String (std::strerror (errno));
        return false;
    }

    struct stat info
    {
    };

    // lstat: a link could lead anywhere, also into another user's folder.
    if (lstat (path.toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != user)
    {
        problem = path + " is not a folder of this user";
        return false;
    }

    // A folder others could enter may already hold what they put there; it is not
    // tightened, but passed over.
    if ((info.st_mode & 0777) != 0700)
    {
        problem = path + " is not private (mode " + juce::String::formatted ("%o", (unsigned) (info.st_mode & 0777)) + ")";
        return false;
    }

    return true;
}

juce::Array<juce::File> RuntimeFolder::getCandidates (uid_t user)
{
    juce::Array<juce::File> candidates;
    const auto* runtime = std::getenv ("XDG_RUNTIME_DIR");

    if (runtime != nullptr && juce::File::isAbsolutePath (runtime))
        candidates.add (juce::File (runtime).getChildFile ("audio-corvane"));

    candidates.add (juce::File ("/tmp").getChildFile ("audio-corvane-" + juce::String ((int) user)));

    const auto cache = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");

    if (cache.isDirectory())
        candidates.add (cache.getChildFile ("audio-corvane"));

    return candidates;
}

juce::File RuntimeFolder::chooseAmong (const juce::Array<juce::File>& candidates, uid_t user)
{
    for (const auto& candidate : candidates)
    {
        juce::String problem;

        if (prepare (candidate, user, problem))
            return candidate;
    }

    return {};
}

juce::File RuntimeFolder::choose (uid_t user)
{
    if (const auto chosen = chooseAmong (getCandidates (user), user); chosen != juce::File())
        return chosen;

    // Private, but of this start alone: the session's lock still keeps its file safe.
    char pattern[] = "/tmp/audio-corvane-XXXXXX";
    return mkdtemp (pattern) != nullptr ? juce::File (pattern) : juce::File();
}
