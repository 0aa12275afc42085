/*
 * Keeps the tab buttons as plain data, not child components: it lays them out as a row or a
 * column, paints them, and hit-tests mouse events itself. Hover state changes trigger a repaint; a
 * press on an inactive button goes out through onTabSelected, and the panel then sets isActive. A
 * row also places the optional action button at its right end.
 */
#include "ui/TabBar.h"

#include "look/ColorScheme.h"
#include "look/Typography.h"

void TabBar::setActionButton (juce::Component* newButton)
{
    // The previous button is only removed as a child, never deleted: the content that owns it
    // keeps it.
    if (actionButton != nullptr)
        removeChildComponent (actionButton);

    actionButton = newButton;

    if (actionButton != nullptr)
        addAndMakeVisible (actionButton);

    resized();
}

void TabBar::resized()
{
    // A column stacks fixed 48x36 buttons 40 px apart from y 4, so the third is at y 84; no action
    // button is placed in a column.
    if (isVertical)
    {
        for (int i = 0; i < buttons.size(); ++i)
            buttons.getReference (i).bounds = { 0, 4 + 40 * i, 48, 36 };

        return;
    }

    if (actionButton != nullptr)
    {
        // A button not yet sized falls back to 130 px; otherwise it keeps its width and is
        // right-aligned 16 px from the edge.
        const auto width = actionButton->getWidth() < 1 ? 130 : actionButton->getWidth();
        actionButton->setBounds (getWidth() - width - 16, 10, width, 24);
    }

    // The row places 120-px buttons every 124 px from x 16, so the third starts at x 264.
    for (int i = 0; i < buttons.size(); ++i)
        buttons.getReference (i).bounds = { 16 + 124 * i, 8, 120, 28 };
}

void TabBar::paint (juce::Graphics& g)
{
    using namespace ColorScheme;

    g.fillAll (BackgroundDark.withAlpha ((juce::uint8) 0xF2));
    g.setFont (Typography::getFont (Typography::Style::Body, Typography::Weight::Regular));

    for (const auto& button : buttons)
    {
        const auto area = button.bounds.toFloat();

        // The active look takes priority over the hover look.
        if (button.isActive)
        {
            g.setColour (Primary.withAlpha ((juce::uint8) 0x33));
            g.fillRoundedRectangle (area, 4.0f);
            g.setColour (Primary);
            g.drawRoundedRectangle (area, 4.0f, 1.0f);
        }
        else if (button.isHovered)
        {
            g.setColour (BackgroundLight.withAlpha ((juce::uint8) 0x80));
            g.fillRoundedRectangle (area, 4.0f);
        }

        g.setColour (button.isActive ? Primary : TextSecondary);

        if (! isVertical)
        {
            g.drawText (button.title, button.bounds, juce::Justification::centred, true);
            continue;
        }

        // Reads from bottom to top, turned about the button's centre.
        const auto centre = button.bounds.getPosition() + juce::Point<int> (button.bounds.getWidth() / 2, button.bounds.getHeight() / 2);
        const juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, (float) centre.x, (float) centre.y));
        // Width and height are swapped so the turned text runs along the button's long side.
        const auto turned = juce::Rectangle<int> (button.bounds.getHeight(), button.bounds.getWidth()).withCentre (centre);
        g.drawText (button.title, turned, juce::Justification::centred, true);
    }
}

void TabBar::mouseMove (const juce::MouseEvent& e)
{
    bool changed = false;

    for (auto& button : buttons)
    {
        const auto hovered = button.bounds.contains (e.getPosition());
        // Every button's hover flag is updated, but the bar repaints only when at least one
        // changed.
        changed = changed || hovered != button.isHovered;
        button.isHovered = hovered;
    }

    if (changed)
        repaint();
}

void TabBar::mouseExit (const juce::MouseEvent&)
{
    bool anyHovered = false;

    for (auto& button : buttons)
    {
        anyHovered = anyHovered || button.isHovered;
        button.isHovered = false;
    }

    if (anyHovered)
        repaint();
}

void TabBar::mouseDown (const juce::MouseEvent& e)
{
    for (const auto& button : buttons)
    {
        // A press on the active tab does nothing, and only the first button hit is considered.
        if (button.bounds.contains (e.getPosition()) && ! button.isActive)
        {
            if (onTabSelected)
                onTabSelected (button.id);

            return;
        }
    }
}
