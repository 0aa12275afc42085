// What a click on a strip or a bridge meter asks for: the same for both.

#include "channels/ChannelStrip.h"
#include "channels/CompactMeter.h"
#include "support/ComponentProbe.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Owns a meter through the InputMeter base and logs every hook call, in order, as text. A menu
// entry also says whether the target component is the meter itself.
struct Recorder
{
    explicit Recorder (std::unique_ptr<InputMeter> meterToUse)
        : meter (std::move (meterToUse))
    {
        meter->onClick = [this] (int i)
        { heard.add ("click " + juce::String (i)); };
        meter->onClipMarkClicked = [this] (int i)
        { heard.add ("clip " + juce::String (i)); };
        meter->onMenuRequested = [this] (int i, juce::Component& target)
        { heard.add ("menu " + juce::String (i) + (&target == meter.get() ? " here" : " elsewhere")); };
    }

    // Rounds the point to whole pixels and passes modifiers on, so a right button press can ask
    // for the menu.
    void press (juce::Point<float> at, juce::ModifierKeys mods = {})
    {
        meter->mouseDown (ComponentProbe::mouseAt (*meter, juce::roundToInt (at.x), juce::roundToInt (at.y), mods));
    }

    std::unique_ptr<InputMeter> meter;
    juce::StringArray heard;
};

struct KindCase
{
    const char* name;
    std::function<std::unique_ptr<InputMeter>()> make;
    juce::Rectangle<int> bounds;
    // Body is a plain spot on the meter; mark is the clip mark's position for these bounds.
    juce::Point<float> body, mark;

    friend void PrintTo (const KindCase& c, std::ostream* os) { *os << c.name; }
};

class InputMeterClicks : public ::testing::TestWithParam<KindCase>
{
};

TEST_P (InputMeterClicks, SelectResetTheClipOrAskForTheMenu)
{
    const auto& c = GetParam();
    Recorder r (c.make());
    r.meter->setBounds (c.bounds);

    // Traced: unlatched mark gives "click 6"; right press gives "menu 6 here"; latched mark gives
    // "clip 6"; body gives "click 6"; accessibility showMenu gives "menu 6 here"; accessibility
    // press gives "click 6".
    r.press (c.mark); // no clip latched: an ordinary click
    r.press (c.body, juce::ModifierKeys::rightButtonModifier); // the menu
    r.meter->setClipped (true);
    r.press (c.mark); // the latched mark resets
    r.press (c.body);
    auto handler = r.meter->createAccessibilityHandler();
    handler->getActions().invoke (juce::AccessibilityActionType::showMenu);
    handler->getActions().invoke (juce::AccessibilityActionType::press);

    EXPECT_EQ (r.heard.joinIntoString (", "), "click 6, menu 6 here, clip 6, click 6, menu 6 here, click 6");
}

INSTANTIATE_TEST_SUITE_P (
    Kinds,
    InputMeterClicks,
    ::testing::Values (KindCase { "Strip", []
                                  { return std::make_unique<ChannelStrip> (6, "Bass"); },
                                  { 0, 0, 200, 150 },
                                  { 100.0f, 120.0f },
                                  { 175.0f, 10.0f } },
                       KindCase { "BridgeMeter", []
                                  { return std::make_unique<CompactMeter> (6, "Bass"); },
                                  { 0, 0, 20, 161 },
                                  { 10.0f, 100.0f },
                                  { 10.0f, 4.0f } }),
    [] (const auto& row)
    { return std::string (row.param.name); });

TEST (BridgeMeterKeys, SpaceAndReturnClickAndShiftF10AsksForTheMenu)
{
    Recorder r (std::make_unique<CompactMeter> (2, "Keys"));
    auto& meter = *r.meter;

    // Space and Return each count as a click and Shift+F10 asks for the menu. These three are
    // reported as handled and Left is not.
    EXPECT_TRUE (meter.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (meter.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (meter.keyPressed (juce::KeyPress (juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (meter.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (r.heard.joinIntoString (", "), "click 2, click 2, menu 2 here");

    // The tooltip shows the one-based channel number and the name. After setName it shows the new
    // name.
    EXPECT_EQ (dynamic_cast<CompactMeter&> (meter).getTooltip(), "3 - Keys");
    meter.setName ("Piano");
    EXPECT_EQ (dynamic_cast<CompactMeter&> (meter).getTooltip(), "3 - Piano");
}
} // namespace
