#include "look/FocusCaret.h"
#include "look/AudioCorvaneLookAndFeel.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
FocusCaret* findCaret (juce::Component& c)
{
    if (auto* caret = dynamic_cast<FocusCaret*> (&c))
        return caret;

    for (auto* child : c.getChildren())
        if (auto* caret = findCaret (*child))
            return caret;

    return nullptr;
}

/** Two editors in a window, as the settings tabs hold them. */
struct TwoEditors
{
    TwoEditors()
    {
        window.setLookAndFeel (&lnf);
        for (auto* e : { &first, &second })
            window.addAndMakeVisible (e);
        first.setBounds (0, 0, 100, 24);
        second.setBounds (0, 30, 100, 24);
        window.setBounds (0, 0, 120, 60);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~TwoEditors()
    {
        window.removeFromDesktop();
        window.setLookAndFeel (nullptr);
    }

    AudioCorvaneLookAndFeel lnf;
    juce::Component window;
    juce::TextEditor first, second;
};

TEST (FocusCaret, OnlyTheFocusedEditorsCaretBlinks)
{
    TwoEditors w;
    auto* a = findCaret (w.first);
    auto* b = findCaret (w.second);
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    EXPECT_FALSE (a->isBlinking());
    EXPECT_FALSE (b->isBlinking());

    // The X server takes the focus once it has mapped the window, and another
    // test's window may hold it for a moment.
    const auto focus = [] (juce::TextEditor& editor)
    {
        return pumpUntil ([&editor]
                          {
                              editor.grabKeyboardFocus();
                              return editor.hasKeyboardFocus (false); });
    };

    ASSERT_TRUE (focus (w.first));
    EXPECT_TRUE (a->isBlinking());
    EXPECT_TRUE (a->isVisible());
    EXPECT_FALSE (b->isBlinking());

    ASSERT_TRUE (focus (w.second));
    EXPECT_FALSE (a->isBlinking());
    EXPECT_FALSE (a->isVisible());
    EXPECT_TRUE (b->isBlinking());
    EXPECT_TRUE (b->isVisible());

    // Typing moves the caret: it shows at once where it went.
    const auto before = b->getX();
    w.second.insertTextAtCaret ("abc");
    EXPECT_TRUE (b->isVisible());
    EXPECT_GT (b->getX(), before);
}
} // namespace
