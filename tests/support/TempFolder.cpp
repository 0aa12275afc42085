/*
 * Creates a private folder under /tmp with mkdtemp, which fills in the Xs of the pattern in place,
 * and deletes it with everything in it on destruction.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <stdexcept>

TempFolder::TempFolder()
{
    char pattern[] = "/tmp/corvane-test-XXXXXX";

    if (mkdtemp (pattern) == nullptr)
        throw std::runtime_error ("cannot create a temporary folder");

    folder = juce::File (pattern);
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}
