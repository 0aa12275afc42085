/*
 * Writes a pair to the shared atomic and the router unless both already hold it, so a router that
 * drifted from the atomic is still reset, then reports it.
 */
#include "audio/OutputPair.h"

bool OutputPair::set (int pair, ChangeOrigin origin)
{
    if (pair < 0 || (pair == routed.load() && pair == router.getSelectedOutputPair()))
        return false;

    routed.store (pair);
    router.setSelectedOutputPair (pair);

    if (onChanged)
        onChanged (pair, origin);

    return true;
}
