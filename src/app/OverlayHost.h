#pragma once

#include "ui/ModalBase.h"

/** Shows an overlay over the whole window and takes it away again. [message thread] */
class OverlayHost final
{
public:
    /** Covers the top-level window the owner sits in. */
    static void show (ModalBase& overlay, juce::Component& owner);
    static void close (ModalBase& overlay);

private:
    OverlayHost() = delete;
};
