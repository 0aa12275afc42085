#pragma once

#include "platform/ChangeOrigin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The input device, output device and output pair selectors, and how a name or a
    pair from the session, a file or a remote gets chosen in them. [message thread]
*/
class DeviceSelectors final
{
public:
    DeviceSelectors() = default;
    ~DeviceSelectors() { *alive = false; }

    juce::ComboBox input, output, pair;

    /** A saved device at start: chosen without notification, or "No Device" when gone. */
    void restore (bool isInput, const juce::String& name);
    /** A file's device: chosen with a posted notification, or "No Device" when unavailable. */
    void choose (bool isInput, const juce::String& name, bool isAvailable);
    /** A device by name, when listed and not chosen already, at once; whether it changed. */
    bool chooseNow (bool isInput, const juce::String& name, ChangeOrigin origin);
    /** The pairs listed, in order (pair i at index i). */
    juce::StringArray getPairNames() const;
    /** A listed pair, at once; false when it is not listed. */
    bool choosePairNow (int pairIndex, ChangeOrigin origin);
    /** The pair once the device switches posted before it rebuilt the list. */
    void choosePairLater (int pairIndex, bool logIt);

    /** [in a selector's change hook] Where the change came from: the window unless a
        choice above made it. */
    ChangeOrigin takeOrigin (bool isInput) noexcept;
    ChangeOrigin takePairOrigin() noexcept;

    /** False once the selectors are gone: posted calls check it. */
    std::shared_ptr<const bool> getAliveToken() const { return alive; }

private:
    juce::ComboBox& selectorFor (bool isInput) noexcept { return isInput ? input : output; }

    ChangeOrigin inputOrigin, outputOrigin, pairOrigin;

    /** Posted calls run only while the selectors still exist. */
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (DeviceSelectors)
};
