#pragma once

#include "audio/JackPort.h"

#include <vector>

/** Lists the ports of the running JACK server (or PipeWire's JACK layer) with their
    flags. The JACK library is loaded at run time, as the framework does, so that the
    app starts where none is installed. [message thread]
*/
class JackPortScan final
{
public:
    /** Every audio port of the graph; empty when no server answers. Asked again in
        the same turn of the message loop, it gives the same list without a new scan. */
    static std::vector<JackPort> listPorts();

private:
    JackPortScan() = delete;
};
