/*
 * Decodes OSC datagrams into RemoteMessages and encodes RemoteMessages back into OSC datagrams. A
 * Reader walks the bytes with a bounds-checked position. packet() recognises a bundle and recurses
 * into each element up to maxBundleDepth; message() reads the address, the type tag string and one
 * argument per tag; argument() reads each typed value. Every step returns false at the first
 * malformed byte, and the same path with null outputs serves isWellFormed, which checks only the
 * structure. Encoding appends the address, the tags and the big-endian arguments, with strings and
 * blobs padded to four bytes.
 */
#include "remote/osc/OSCDatagramCodec.h"

#include <cstring>

namespace
{
/** Well-formed UTF-8 only: no overlong forms, surrogates or code points past
    U+10FFFF, which the framework's own check lets through and its strings then alter. */
bool isValidUtf8 (const char* text, size_t length)
{
    const auto* p = reinterpret_cast<const unsigned char*> (text);
    const auto* end = p + length;

    while (p < end)
    {
        const auto lead = *p++;

        if (lead < 0x80)
            continue;

        // The continuation count and the smallest code point each lead byte may encode.
        const int more = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2
                                        : lead >= 0xc0   ? 1
                                                         : -1;

        // A stray continuation byte (0x80 to 0xBF) gives more = -1. A lead above F4 could only
        // encode past U+10FFFF. A sequence cut short by the end also fails.
        if (more < 0 || lead > 0xf4 || end - p < more)
            return false;

        // Keeps the lead byte's payload bits: 0x3f >> more gives 0x1f for two bytes, 0x0f for
        // three and 0x07 for four. For C3 A9, 0x03 becomes (0x03 << 6) | 0x29 = 0xE9.
        uint32_t codePoint = lead & (0x3fu >> more);

        for (int i = 0; i < more; ++i, ++p)
        {
            if ((*p & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (*p & 0x3fu);
        }

        const uint32_t smallest[] = { 0, 0x80, 0x800, 0x10000 };

        // Overlong forms fail the smallest check. C0 80 decodes to 0, which is below 0x80, the
        // least a lead with one continuation byte may encode.
        if (codePoint < smallest[more] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
    }

    return true;
}

struct Reader
{
    const char* data;
    size_t size;
    size_t position = 0;

    size_t left() const noexcept { return size - position; }

    /** An OSC string: NUL-terminated, valid UTF-8, padded to a multiple of four. */
    bool string (juce::String* out, char firstMustBe = 0)
    {
        const auto* start = data + position;
        // memchr searches only the remaining bytes, so an unterminated string fails instead of
        // reading past the datagram.
        const auto* end = static_cast<const char*> (std::memchr (start, 0, left()));

        if (end == nullptr)
            return false;

        const auto length = (size_t) (end - start);

        // Lets the caller require the '/' that opens an address or the ',' that opens a tag
        // string; an empty string fails that check.
        if (firstMustBe != 0 && (length == 0 || start[0] != firstMustBe))
            return false;

        if (! isValidUtf8 (start, length))
            return false;

        if (out != nullptr)
            *out = juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (end));

        // Skips the NUL and its padding. Length 3 skips 4 bytes, length 4 skips 8 and length 5
        // skips 8, so at least one NUL is always consumed.
        return skip ((length + 4) & ~(size_t) 3);
    }

    bool skip (size_t count)
    {
        // Every advance is checked here; comparing with left() avoids overflowing position even
        // for a huge count.
        if (count > left())
            return false;

        position += count;
        return true;
    }

    bool read (juce::uint32& value)
    {
        if (left() < 4)
            return false;

        value = juce::ByteOrder::bigEndianInt (data + position);
        position += 4;
        return true;
    }

    bool read (juce::uint64& value)
    {
        juce::uint32 high = 0, low = 0;

        // The check for eight bytes comes first, so a truncated 64-bit value consumes nothing.
        if (left() < 8 || ! read (high) || ! read (low))
            return false;

        value = ((juce::uint64) high << 32) | low;
        return true;
    }

    /** A float or double, read as the bits of an unsigned integer of its size. */
    template <typename Real, typename Bits>
    bool real (double& value)
    {
        Bits bits = 0;

        if (! read (bits))
            return false;

        Real r = 0;
        // memcpy moves the bits into the float or double, and widening a float to double is exact.
        std::memcpy (&r, &bits, sizeof (r));
        value = (double) r;
        return true;
    }
};

/** Reads one argument; `out` may be null when only the structure is checked. */
bool argument (Reader& r, char tag, RemoteArgument* out)
{
    juce::uint32 word = 0;
    juce::uint64 wide = 0;
    RemoteArgument scratch;
    // With no output, the value goes into a scratch argument so the cursor still advances by the
    // right amount.
    auto& a = out != nullptr ? *out : scratch;
    a.type = tag;

    switch (tag)
    {
        case 'i':
        case 'c':
        case 'r':
        case 'm':
            if (! r.read (word))
                return false;
            // The word is read back as signed, so 0xFFFFFFFF becomes -1.
            a.integer = (juce::int32) word;
            return true;
        case 'f': return r.real<float, juce::uint32> (a.number);
        case 'h':
        case 't':
            if (! r.read (wide))
                return false;
            a.integer = (juce::int64) wide;
            return true;
        case 'd': return r.real<double, juce::uint64> (a.number);
        case 's':
        case 'S':
            return r.string (out != nullptr ? &a.text : nullptr);
        case 'b':
        {
            // A blob's size is a signed 32-bit count, and a negative one fails. Size 5 skips 8
            // bytes, the data and then its padding; size 0 skips none.
            if (! r.read (word) || (juce::int32) word < 0)
                return false;
            const auto* start = r.data + r.position;
            if (! r.skip (((size_t) word + 3) & ~(size_t) 3))
                return false;
            if (out != nullptr && word > 0)
                a.blob.replaceAll (start, (size_t) word);
            return true;
        }
        // These tags carry no bytes; the tag alone is the value.
        case 'T':
        case 'F':
        case 'N':
        case 'I':
            return true;
        default:
            return false; // arrays and unknown types are not taken
    }
}

bool message (Reader& r, std::vector<RemoteMessage>* messages)
{
    RemoteMessage decoded;
    auto* out = messages != nullptr ? &decoded : nullptr;

    if (! r.string (out != nullptr ? &decoded.address : nullptr, '/'))
        return false;

    if (r.left() > 0) // no type tags: no arguments
    {
        const auto tagsStart = r.position;

        if (! r.string (nullptr, ','))
            return false;

        // The tags are read in place, starting after the ','. r.string has already found their NUL
        // inside the datagram, and the cursor now sits past the padded tag string, at the first
        // argument.
        for (auto* tag = r.data + tagsStart + 1; *tag != 0; ++tag)
        {
            RemoteArgument* argumentOut = nullptr;

            // The argument is added before it is read. If it fails, the whole decode fails and
            // decode() clears the list.
            if (out != nullptr)
                argumentOut = &decoded.arguments.emplace_back();

            if (! argument (r, *tag, argumentOut))
                return false;
        }
    }

    // Trailing bytes after the last argument make the message malformed.
    if (r.left() != 0)
        return false;

    if (messages != nullptr)
        messages->push_back (std::move (decoded));

    return true;
}

bool packet (const char* data, size_t size, int depth, std::vector<RemoteMessage>* messages)
{
    Reader r { data, size };

    // The eight bytes are "#bundle" with its NUL. The 16 skipped bytes are that header and the
    // 8-byte time tag, which is not read.
    if (size >= 8 && std::memcmp (data, "#bundle", 8) == 0)
    {
        if (depth >= OSCDatagramCodec::maxBundleDepth || ! r.skip (16))
            return false;

        while (r.left() > 0)
        {
            juce::uint32 length = 0;

            // Each element's size must be positive, a multiple of four and inside the bundle, so
            // the recursion stays within its parent's bytes.
            if (! r.read (length) || length == 0 || length > r.left() || length % 4 != 0)
                return false;

            // Messages of nested bundles are appended in datagram order; depth + 1 is what stops
            // nesting at maxBundleDepth.
            if (! packet (data + r.position, length, depth + 1, messages))
                return false;

            // This skip cannot fail, since length was already checked against left().
            r.skip (length);
        }

        return true;
    }

    // A bare message must be a whole number of four-byte words.
    return size % 4 == 0 && message (r, messages);
}

void appendPadded (juce::MemoryBlock& block, const void* data, size_t size)
{
    block.append (data, size);
    const char zeros[4] = {};
    // Adds 1 to 4 zeros. A 4-byte string gets 4, which keeps its terminating NUL; 6 bytes get 2.
    block.append (zeros, 4 - (size % 4));
}

void appendString (juce::MemoryBlock& block, const juce::String& text)
{
    appendPadded (block, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void appendBigEndian (juce::MemoryBlock& block, juce::uint64 value, int bytes)
{
    char out[8];

    // Writes the most significant byte first: with 4 bytes, 0x01020304 becomes 01 02 03 04.
    for (int i = 0; i < bytes; ++i)
        out[i] = (char) (value >> (8 * (bytes - 1 - i)));

    block.append (out, (size_t) bytes);
}
} // namespace

bool OSCDatagramCodec::decode (const void* data, size_t size, std::vector<RemoteMessage>& messages)
{
    messages.clear();

    // Empty input fails here, as does any malformed packet; the list is then cleared so no partial
    // result remains.
    if (size > 0 && packet (static_cast<const char*> (data), size, 0, &messages))
        return true;

    messages.clear();
    return false;
}

bool OSCDatagramCodec::isWellFormed (const void* data, size_t size)
{
    return size > 0 && packet (static_cast<const char*> (data), size, 0, nullptr);
}

void OSCDatagramCodec::writeBigEndian32 (char* destination, juce::uint32 value) noexcept
{
    // Writes four bytes, most significant first, into a buffer the caller provides.
    for (int i = 0; i < 4; ++i)
        destination[i] = (char) (value >> (8 * (3 - i)));
}

void OSCDatagramCodec::encode (const RemoteMessage& message, juce::MemoryBlock& datagram)
{
    // Appends to whatever datagram already holds.
    appendString (datagram, message.address);

    juce::String tags (",");

    // Each argument adds its own tag, so the tags and the values below line up one to one.
    for (const auto& a : message.arguments)
        tags += juce::String::charToString ((juce::juce_wchar) a.type);

    appendString (datagram, tags);

    for (const auto& a : message.arguments)
    {
        switch (a.type)
        {
            case 'i':
            case 'c':
            case 'r':
            case 'm': appendBigEndian (datagram, (juce::uint32) a.integer, 4); break;
            case 'h':
            case 't': appendBigEndian (datagram, (juce::uint64) a.integer, 8); break;
            case 'f':
            {
                // The value is narrowed to float before its bits are taken.
                const auto f = (float) a.number;
                juce::uint32 bits = 0;
                std::memcpy (&bits, &f, 4);
                appendBigEndian (datagram, bits, 4);
                break;
            }
            case 'd':
            {
                juce::uint64 bits = 0;
                std::memcpy (&bits, &a.number, 8);
                appendBigEndian (datagram, bits, 8);
                break;
            }
            case 's':
            case 'S': appendString (datagram, a.text); break;
            case 'b':
                appendBigEndian (datagram, (juce::uint32) a.blob.getSize(), 4);
                // A blob whose size is already a multiple of four is appended as it is, because
                // appendPadded would add four more zeros.
                if (a.blob.getSize() % 4 != 0)
                    appendPadded (datagram, a.blob.getData(), a.blob.getSize());
                else
                    datagram.append (a.blob.getData(), a.blob.getSize());
                break;
            default: break;
        }
    }
}

juce::MemoryBlock OSCDatagramCodec::encode (const RemoteMessage& message)
{
    juce::MemoryBlock datagram;
    encode (message, datagram);
    return datagram;
}
