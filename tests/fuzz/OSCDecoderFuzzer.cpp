// Arbitrary datagrams through our own OSC decoder: it never reads outside the bytes,
// it agrees with its own structure check, and what it decodes, written out again,
// decodes to the same messages.

#include "remote/osc/OSCDatagramCodec.h"

#include <cstdint>
#include <cstring>

namespace
{
bool same (const RemoteArgument& a, const RemoteArgument& b)
{
    const auto numbersMatch = a.number == b.number || (a.number != a.number && b.number != b.number); // NaN
    // Sizes first: the framework's block comparison hands empty blocks' null data to memcmp.
    const auto blobsMatch = a.blob.getSize() == b.blob.getSize()
                            && (a.blob.isEmpty() || std::memcmp (a.blob.getData(), b.blob.getData(), a.blob.getSize()) == 0);
    return a.type == b.type && a.integer == b.integer && numbersMatch && a.text == b.text && blobsMatch;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::vector<RemoteMessage> messages;
    const auto decoded = OSCDatagramCodec::decode (data, size, messages);

    if (decoded != OSCDatagramCodec::isWellFormed (data, size))
        __builtin_trap();

    for (const auto& message : messages)
    {
        const auto datagram = OSCDatagramCodec::encode (message);
        std::vector<RemoteMessage> again;

        if (! OSCDatagramCodec::decode (datagram.getData(), datagram.getSize(), again) || again.size() != 1
            || again[0].address != message.address || again[0].arguments.size() != message.arguments.size())
            __builtin_trap();

        for (size_t i = 0; i < message.arguments.size(); ++i)
            if (! same (message.arguments[i], again[0].arguments[i]))
                __builtin_trap();
    }

    return 0;
}
