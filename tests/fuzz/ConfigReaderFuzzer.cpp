// Arbitrary bytes as a session file and as a configuration file: reading never
// crashes, and a configuration that passes validation holds only what may be applied.

#include "config/AppConfig.h"
#include "config/ConfigFile.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const juce::File file = juce::File::createTempFile (".fuzz");
    file.replaceWithData (data, size);

    AppConfig session;
    session.readFrom (file);

    ConfigFile config;

    if (config.loadFromFile (file))
    {
        juce::String message;

        if (config.validate (message))
        {
            if (! (config.setup.outputGain >= 0.0f && config.setup.outputGain <= 10.0f) || config.setup.outputPair < 0)
                __builtin_trap();

            for (const auto& [index, name] : config.setup.trackNames)
                if (index < 0 || index > ConfigFile::maxChannelIndex || name.length() > ConfigFile::maxNameLength)
                    __builtin_trap();
        }
    }

    return 0;
}
