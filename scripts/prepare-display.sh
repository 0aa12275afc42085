#!/usr/bin/env bash
# Interns the X atoms a window manager would, on a bare Xvfb display without one:
# the framework looks them up without creating them and passes a missing one on,
# which the X server rejects and which ends the process.
set -euo pipefail

atoms=(
    WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE
    _NET_WM_PING _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_ABOVE
    _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_MAXIMIZED_HORZ _NET_WM_STATE_MAXIMIZED_VERT
    _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO
    _NET_WM_ALLOWED_ACTIONS _NET_WM_ACTION_CLOSE _NET_WM_ACTION_FULLSCREEN _NET_WM_ACTION_MINIMIZE
    _NET_WM_ACTION_RESIZE _NET_FRAME_EXTENTS _NET_WORKAREA _MOTIF_WM_HINTS
)

# Naming a property of the root window creates its atom.
for atom in "${atoms[@]}"; do
    xprop -root -f "$atom" 8s -set "$atom" "interned for a display without a window manager"
done
