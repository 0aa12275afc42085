/*
 * Translates between the JSON text frames and RemoteMessage, and builds binary meter frames.
 * decode screens the raw text with isUnsafeForTheReader, parses it with the framework's JSON
 * reader, then converts each argument with argumentOf; one unconvertible element rejects the whole
 * message. encode maps each argument back through valueOf and writes one-line JSON.
 */
#include "remote/web/WebMessageCodec.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
std::optional<RemoteArgument> argumentOf (const juce::var& value)
{
    if (value.isBool())
        return RemoteArgument::int32 ((bool) value ? 1 : 0);

    // Whole numbers stay int32 while they fit: 42 gives int32 42, 3000000000 gives int64.
    if (value.isInt() || value.isInt64())
    {
        const auto number = (juce::int64) value;
        const auto fits = number >= std::numeric_limits<juce::int32>::min() && number <= std::numeric_limits<juce::int32>::max();
        return fits ? RemoteArgument::int32 ((juce::int32) number) : RemoteArgument::int64 (number);
    }

    if (value.isDouble())
        return RemoteArgument::float64 ((double) value);

    if (value.isString())
        return RemoteArgument::string (value.toString());

    // A void var, which is what JSON null parses to, becomes a default argument; arrays and
    // objects give nothing, and decode then fails.
    if (value.isVoid())
        return RemoteArgument {};

    return std::nullopt;
}

juce::var valueOf (const RemoteArgument& argument)
{
    switch (argument.type)
    {
        case 'i':
        case 'h':
        case 'c':
        case 'r':
        case 'm':
        case 't':
            return argument.integer;
        case 'f':
        case 'd':
            // JSON has no NaN or infinity, so such values go out as null.
            return std::isfinite (argument.number) ? juce::var (argument.number) : juce::var();
        case 's':
        case 'S':
            return argument.text;
        case 'T':
            return true;
        case 'F':
            return false;
        // Types without a JSON counterpart go out as null.
        default:
            return {};
    }
}
// The framework's JSON reader adds up a number's digits in an int64 and overflows
// past 18 of them; no value this protocol takes needs that many. It also takes
// single-quoted strings, and reads bytes that are not UTF-8 as other characters,
// digits among them: such text is refused before it gets there.
bool isUnsafeForTheReader (const std::string& text)
{
    if (! juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()))
        return true;

    char quote = 0;
    bool escaped = false;
    int digits = 0;

    // Digits are counted only outside quotes, and any other character resets the run: "1.5" is two
    // runs of one, while nineteen digits in a row are refused.
    for (const auto c : text)
    {
        if (quote != 0)
        {
            if (! escaped && c == quote)
                quote = 0;

            // Two backslashes in a row escape each other, so a quote right after them still closes
            // the string.
            escaped = ! escaped && c == '\\';
            continue;
        }

        quote = (c == '"' || c == '\'') ? c : 0;
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;

        if (digits > 18)
            return true;
    }

    return false;
}
} // namespace

std::optional<RemoteMessage> WebMessageCodec::decode (const std::string& text)
{
    if (isUnsafeForTheReader (text))
        return std::nullopt;

    juce::var parsed;

    if (juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()), parsed).failed())
        return std::nullopt;

    const auto* object = parsed.getDynamicObject();

    // Only an object is a message; a top-level array, number or string is refused.
    if (object == nullptr || parsed.isArray())
        return std::nullopt;

    const auto address = object->getProperty ("address");

    if (! address.isString() || ! address.toString().startsWithChar ('/'))
        return std::nullopt;

    RemoteMessage message { address.toString(), {} };
    const auto args = object->getProperty ("args");

    // An absent "args" means no arguments, while a present one that is not an array, such as
    // "args":3, is refused.
    if (args.isVoid())
        return message;

    if (! args.isArray())
        return std::nullopt;

    for (const auto& value : *args.getArray())
    {
        auto argument = argumentOf (value);

        if (! argument.has_value())
            return std::nullopt;

        message.arguments.push_back (std::move (*argument));
    }

    return message;
}

std::string WebMessageCodec::encode (const RemoteMessage& message)
{
    juce::Array<juce::var> args;

    for (const auto& argument : message.arguments)
        args.add (valueOf (argument));

    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("address", message.address);
    object->setProperty ("args", args);
    // The var takes ownership of the released object; true writes it all on one line.
    return juce::JSON::toString (juce::var (object.release()), true).toStdString();
}

std::string WebMessageCodec::encodeMeters (const std::vector<float>& inputs, float output)
{
    // One float per meter: two inputs give 12 bytes, with the output at bytes 0-3 and the inputs
    // at 4-7 and 8-11.
    std::string frame ((inputs.size() + 1) * sizeof (float), '\0');

    const auto put = [&frame] (size_t index, float value)
    {
        // Non-finite levels become 0 and others are clamped, so 1.5 is sent as 1.0; the bits are
        // swapped on big-endian hosts only, so the frame is little-endian everywhere.
        const auto level = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
        juce::uint32 bits = 0;
        std::memcpy (&bits, &level, sizeof (bits));
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (frame.data() + index * sizeof (float), &bits, sizeof (bits));
    };

    put (0, output);

    for (size_t i = 0; i < inputs.size(); ++i)
        put (i + 1, inputs[i]);

    return frame;
}
