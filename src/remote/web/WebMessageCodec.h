#pragma once

#include "remote/RemoteMessage.h"

#include <optional>
#include <string>
#include <vector>

/** The web remote's wire format. Text frames are JSON objects mirroring OSC,
    {"address":"/channel/select","args":[3]}: whole numbers become int32 (int64 past
    its range), other numbers float64, strings strings, true and false 1 and 0, null
    nil; anything else is malformed. Meter frames are binary: little-endian float32,
    the output meter's position first, then one per input, each 0…1 on the window's
    meter scale (-60…0 dBFS). */
class WebMessageCodec final
{
public:
    /** The message a text frame holds; nothing when it is not one. */
    static std::optional<RemoteMessage> decode (const std::string& text);
    static std::string encode (const RemoteMessage& message);
    static std::string encodeMeters (const std::vector<float>& inputs, float output);

    static constexpr const char* malformedText = "Malformed message: expected {\"address\":\"/...\",\"args\":[...]}";
};
