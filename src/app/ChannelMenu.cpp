/*
 * Builds and runs the context menu of one input. build() decides which items appear and which are
 * enabled. show() pops the menu up asynchronously and hands the chosen id to perform(), and
 * askName() opens a modal rename box. The model and clip indicators are captured by reference
 * across these asynchronous steps, so each callback first checks through SafePointers that the
 * components it depends on still exist.
 */
#include "app/ChannelMenu.h"

#include "channels/TrackListItem.h"

juce::PopupMenu ChannelMenu::build (int index, const ChannelModel& channels, const ClipIndicators& clips)
{
    juce::PopupMenu menu;
    // The header uses the 1-based number, so index 0 reads "1 - " followed by its name.
    menu.addSectionHeader (juce::String (index + 1) + " - " + channels.getShownName (index));
    menu.addItem (rename, "Rename...");
    // Reset Clip is enabled only while the clip is latched, so a reset is never offered for a
    // clear indicator.
    menu.addItem (resetClip, "Reset Clip", clips.isLatched (index));

    // Links are stored per pair under its even input: index 5 looks at pair 4, and index 4 looks
    // at itself.
    const auto first = index - index % 2;

    if (channels.isLinkStored (first))
        menu.addItem (unlink, "Unlink");
    else
        menu.addItem (link, "Link with Next Input", index % 2 == 0 && index + 1 < channels.getNumChannels());

    return menu;
}

void ChannelMenu::show (int index, juce::Component& target, ChannelModel& channels, ClipIndicators& clips)
{
    auto* owner = target.getTopLevelComponent();
    // Item ids start at 1. A dismissed menu reports 0, which perform() matches to nothing.
    build (index, channels, clips)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [safeTarget = juce::Component::SafePointer<juce::Component> (&target),
                         safeOwner = juce::Component::SafePointer<juce::Component> (owner),
                         index,
                         &channels,
                         &clips] (int item)
                        {
                            // Both the target and its top-level window must still exist when the
                            // choice arrives, because the window becomes the owner of a rename
                            // box.
                            if (safeTarget != nullptr && safeOwner != nullptr)
                                perform (item, index, *safeOwner, channels, clips);
                        });
}

void ChannelMenu::perform (int item, int index, juce::Component& owner, ChannelModel& channels, ClipIndicators& clips)
{
    if (item == rename)
        askName (index, owner, channels);
    else if (item == resetClip)
        clips.reset (index);
    else if (item == link || item == unlink)
        channels.setLinked (index - index % 2, item == link);
}

void ChannelMenu::askName (int index, juce::Component& owner, ChannelModel& channels)
{
    auto* window = new juce::AlertWindow ("Rename Input " + juce::String (index + 1), {}, juce::MessageBoxIconType::NoIcon, &owner);
    window->addTextEditor ("name", channels.getShownName (index), "Name:");
    // The limit of the Tracks rows, so that both ways store the same names.
    window->getTextEditor ("name")->setInputRestrictions (20);
    window->addButton ("Rename", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The final true has the modal manager delete the window once it is dismissed, which is why it
    // was created with new.
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create ([window, safeOwner = juce::Component::SafePointer<juce::Component> (&owner), index, &channels] (int result)
                                                                  {
                                                                      // Result 0 comes from Cancel or Escape. If the owner
                                                                      // was closed in the meantime, the answer is dropped
                                                                      // too.
                                                                      if (result == 0 || safeOwner == nullptr)
                                                                          return;

                                                                      const auto name = TrackListItem::cleanName (window->getTextEditorContents ("name"));

                                                                      // An empty cleaned name, or the name already shown,
                                                                      // changes nothing, so no rename events go out.
                                                                      if (name.isNotEmpty() && name != channels.getShownName (index))
                                                                          channels.rename (index, name); }),
                             true);
}
