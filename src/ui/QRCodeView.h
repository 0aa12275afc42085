#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A QR code of a text (an address to scan with a phone), dark modules on a light
    square with its quiet zone, as large as the component allows. Empty text shows
    nothing. */
class QRCodeView final : public juce::Component
{
public:
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** The modules of the code, row by row (true: dark); empty when it cannot be made. */
    static std::vector<std::vector<bool>> encode (const juce::String& text);

    void paint (juce::Graphics&) override;

private:
    juce::String text;
    std::vector<std::vector<bool>> modules;
};
