#pragma once

#include <string>

/** Where the web remote's messages go: the connected browsers. `key` is the state a
    message carries (its address), under which a slow browser keeps only the latest. */
struct WebClientLink
{
    virtual ~WebClientLink() = default;
    virtual void sendTo (int client, const std::string& key, std::string text) = 0;
    virtual void sendToAll (const std::string& key, std::string text) = 0;
    virtual void sendMetersToAll (std::string frame) = 0;
    virtual int getClientCount() const noexcept = 0;
};
