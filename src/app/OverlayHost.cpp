/*
 * Puts an overlay on the owner's top-level component, sized to that component's whole area and
 * brought to the front, and later hides it and detaches it from whichever parent holds it.
 */
#include "app/OverlayHost.h"

void OverlayHost::show (ModalBase& overlay, juce::Component& owner)
{
    auto* top = owner.getTopLevelComponent();
    overlay.setVisible (true);
    top->addAndMakeVisible (overlay);
    overlay.setBounds (top->getLocalBounds());
    overlay.toFront (true);
}

void OverlayHost::close (ModalBase& overlay)
{
    overlay.setVisible (false);

    if (auto* parent = overlay.getParentComponent())
        parent->removeChildComponent (&overlay);
}
