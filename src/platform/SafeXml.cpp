/*
 * Runs expat over the input and assembles a juce::XmlElement tree from its start, text and end
 * callbacks, stopping at the first bound crossed. Each of the three parse overloads ends in
 * TreeBuilder::feed and finish, so a file, a memory block and raw bytes all meet the same limits.
 * The integer and float readers parse by hand, so that values are clamped rather than overflowed.
 */
#include "platform/SafeXml.h"

#include <expat.h>

#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace
{
/** Builds the element tree from expat's events, children collected per open element
    and attached at its end so that nothing walks a sibling list. */
class TreeBuilder final
{
public:
    TreeBuilder()
        : parser (XML_ParserCreate ("UTF-8"))
    {
        if (parser == nullptr)
            return;

        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, startElement, endElement);
        XML_SetCharacterDataHandler (parser, characters);
        // Internal entities are how a few bytes expand to gigabytes; no file of ours declares any.
        XML_SetEntityDeclHandler (parser, entityDeclaration);
    }

    ~TreeBuilder()
    {
        if (parser != nullptr)
            XML_ParserFree (parser);
    }

    // Once a handler has failed, later pieces are refused unread; fail() stops expat, so the
    // XML_Parse in progress also reports an error.
    bool feed (const void* data, std::size_t size, bool isLast)
    {
        if (parser == nullptr || failed)
            return false;

        if (XML_Parse (parser, static_cast<const char*> (data), (int) size, isLast ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
            failed = true;

        return ! failed;
    }

    std::unique_ptr<juce::XmlElement> finish()
    {
        // The empty last piece lets expat report an unclosed or missing document element; an
        // element still open here also means nothing is returned.
        if (! feed (nullptr, 0, true) || ! open.empty())
            return nullptr;

        return std::move (root);
    }

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    void fail()
    {
        failed = true;
        // XML_FALSE makes the stop final, so the current XML_Parse returns an error rather than
        // suspending.
        XML_StopParser (parser, XML_FALSE);
    }

    // Held text becomes one text child of the innermost open element; whitespace-only runs are
    // dropped whole, while text with content keeps its blanks.
    void flushText()
    {
        // Like the framework's reader: whitespace between elements is no text element.
        if (! open.empty() && text.find_first_not_of (" \t\r\n") != std::string::npos)
            open.back().children.push_back (std::unique_ptr<juce::XmlElement> (
                juce::XmlElement::createTextElement (juce::String::fromUTF8 (text.data(), (int) text.size()))));

        text.clear();
    }

    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = *static_cast<TreeBuilder*> (userData);

        if (self.failed)
            return;

        // Text seen before this tag belongs to the parent and must precede the new child.
        self.flushText();

        int count = 0;

        // expat passes attributes as name, value pairs ended by a null name, so count is the
        // number of pairs.
        while (attributes[2 * count] != nullptr)
            ++count;

        self.nodes += 1 + count;

        // open.size() is the depth before this element, so the 65th nested level fails; an element
        // starting after the root closed fails too.
        if ((int) self.open.size() >= SafeXml::maxDepth || count > SafeXml::maxAttributesPerElement
            || self.nodes > SafeXml::maxNodes || (self.open.empty() && self.root != nullptr))
            return self.fail();

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));

        for (int i = 0; i < count; ++i)
            element->setAttribute (juce::String::fromUTF8 (attributes[2 * i]), juce::String::fromUTF8 (attributes[2 * i + 1]));

        self.open.push_back ({ std::move (element), {} });
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        auto& self = *static_cast<TreeBuilder*> (userData);

        if (self.failed || self.open.empty())
            return;

        self.flushText();

        auto closed = std::move (self.open.back());
        self.open.pop_back();

        // Prepending from the last child keeps their order without walking the list.
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement (child->release());

        if (self.open.empty())
            self.root = std::move (closed.element);
        else
            self.open.back().children.push_back (std::move (closed.element));
    }

    static void XMLCALL characters (void* userData, const XML_Char* data, int length)
    {
        auto& self = *static_cast<TreeBuilder*> (userData);

        // expat may split one run of text over several calls, so the pieces accumulate until the
        // next tag; text outside every element is dropped.
        if (! self.failed && ! self.open.empty())
            self.text.append (data, (std::size_t) length);
    }

    static void XMLCALL entityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        // Any entity declaration stops the parse, internal or external.
        static_cast<TreeBuilder*> (userData)->fail();
    }

    XML_Parser parser;
    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
    std::string text;
    int nodes = 0;
    bool failed = false;

    JUCE_DECLARE_NON_COPYABLE (TreeBuilder)
};
} // namespace

std::unique_ptr<juce::XmlElement> SafeXml::parse (const juce::File& file, std::size_t maxBytes)
{
    juce::FileInputStream stream (file);

    // A missing, empty or oversized file is rejected before expat starts.
    if (! stream.openedOk() || stream.getTotalLength() <= 0 || (std::size_t) stream.getTotalLength() > maxBytes)
        return nullptr;

    // Read in pieces and count what arrives: the file may grow while it is read.
    TreeBuilder builder;
    std::vector<char> buffer (64 * 1024);
    std::size_t total = 0;

    for (;;)
    {
        const auto got = stream.read (buffer.data(), (int) buffer.size());

        if (got <= 0)
            break;

        // The bound is checked again on the bytes actually read, not only on the length measured
        // before.
        total += (std::size_t) got;

        if (total > maxBytes || ! builder.feed (buffer.data(), (std::size_t) got, false))
            return nullptr;
    }

    return builder.finish();
}

std::unique_ptr<juce::XmlElement> SafeXml::parse (const juce::MemoryBlock& bytes, std::size_t maxBytes)
{
    return parse (bytes.getData(), bytes.getSize(), maxBytes);
}

std::unique_ptr<juce::XmlElement> SafeXml::parse (const void* data, std::size_t size, std::size_t maxBytes)
{
    if (size == 0 || size > maxBytes)
        return nullptr;

    TreeBuilder builder;

    // It is fed as not last, so finish() sends the closing empty piece, as the file path does.
    if (! builder.feed (data, size, false))
        return nullptr;

    return builder.finish();
}

int SafeXml::getIntAttribute (const juce::XmlElement& element, juce::StringRef name, int fallback)
{
    return element.hasAttribute (name) ? parseInt (element.getStringAttribute (name)) : fallback;
}

int SafeXml::parseInt (const juce::String& text) noexcept
{
    // " -12abc" gives -12, "99999999999" stops growing at 2147483648 and is held at 2147483647,
    // "-99999999999" gives -2147483648, and "abc" gives 0.
    auto p = text.getCharPointer();
    p.incrementToEndOfWhitespace();

    const auto negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    long long value = 0;

    for (; juce::CharacterFunctions::isDigit (*p); ++p)
        value = juce::jmin (value * 10 + (*p - '0'), (long long) std::numeric_limits<int>::max() + 1);

    return (int) juce::jlimit ((long long) std::numeric_limits<int>::min(), (long long) std::numeric_limits<int>::max(), negative ? -value : value);
}

float SafeXml::getFloatAttribute (const juce::XmlElement& element, juce::StringRef name, float fallback)
{
    if (! element.hasAttribute (name))
        return fallback;

    const auto text = element.getStringAttribute (name).trimStart();
    const auto sign = text.startsWithChar ('-') ? -1.0f : 1.0f;
    // For "-inf" the sign is -1 and the magnitude "inf", giving minus infinity; "nan" returns NaN
    // whatever the sign.
    const auto magnitude = text.startsWithChar ('-') || text.startsWithChar ('+') ? text.substring (1) : text;

    // Spelled out as the framework reads them, so that validation still sees them.
    if (magnitude.startsWithIgnoreCase ("nan"))
        return std::numeric_limits<float>::quiet_NaN();

    if (magnitude.startsWithIgnoreCase ("inf"))
        return sign * std::numeric_limits<float>::infinity();

    // The classic locale: a decimal comma in the user's locale must not change the file.
    std::istringstream in (magnitude.toStdString());
    in.imbue (std::locale::classic());
    double value = 0.0;
    in >> value;

    const auto largest = (double) std::numeric_limits<float>::max();
    // Clamping comes before the cast because converting a double beyond the float's range is
    // undefined; 1e40 comes out as the float's largest value.
    return sign * (float) juce::jlimit (-largest, largest, value);
}
