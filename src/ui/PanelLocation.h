#pragma once

/** Where a side panel is docked. */
enum class PanelLocation
{
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3
};
