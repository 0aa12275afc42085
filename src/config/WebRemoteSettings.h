#pragma once

/** Whether the web remote serves, on which port first, and where: on every
    interface or this computer only, the OSC server's choice. */
struct WebRemoteSettings
{
    bool enabled = false;
    int port = 9080;
    bool loopbackOnly = false;
};
