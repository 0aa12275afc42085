/*
 * Shows an asynchronous OK/Cancel box and clears every channel name only when the user confirms.
 */
#include "app/ClearNamesConfirmation.h"

void ClearNamesConfirmation::ask (juce::Component& owner, ChannelModel& channels)
{
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon,
                                        "Clear All Track Names",
                                        "Are you sure you want to clear all names?\n\nThis will reset all custom names to their defaults.",
                                        "Clear All",
                                        "Cancel",
                                        nullptr,
                                        juce::ModalCallbackFunction::create ([safeOwner = juce::Component::SafePointer<juce::Component> (&owner), &channels] (int result)
                                                                             {
                                                                                 // A non-zero result is the Clear All button. The
                                                                                 // names are left alone if the owner, and the
                                                                                 // channels with it, was deleted while the box was
                                                                                 // open.
                                                                                 if (result != 0 && safeOwner != nullptr)
                                                                                     channels.clearAllNames(); }));
}
