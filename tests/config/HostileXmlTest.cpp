/*
 * Runs three readers of outside XML (the session file, the configuration file and the update feed)
 * against a set of mangled versions of each one's document. Each reader's values must arrive
 * exactly for the rows marked readable. The mangled bytes are written raw to a temporary file that
 * the reader then opens. Further tests pin the smaller size bound SafeXml applies to feeds and
 * compare SafeXml's tree with juce::parseXML's. They also fix how SafeXml reads signed integers
 * and floats from attributes, including in both file formats.
 */
#include "app/UpdateChecker.h"
#include "config/AppConfig.h"
#include "config/ConfigFile.h"
#include "platform/SafeXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace
{
/** One reader of outside XML, with a document it reads and a check that its values arrived. */
struct Reader
{
    const char* name;
    std::string document;
    // True only when the document's own values came through, so a reader that falls back to
    // defaults counts as not reading it.
    std::function<bool (const juce::File&)> readsTheDocument;

    friend void PrintTo (const Reader& r, std::ostream* os) { *os << r.name; }
};

const Reader readers[] = {
    { "Session",
      R"(<AudioCorvaneConfig version="1" selectedOutputPair="3"><CustomChannelNames><Channel index="2" name="Kick"/></CustomChannelNames></AudioCorvaneConfig>)",
      [] (const juce::File& file)
      {
          AppConfig session;
          session.readFrom (file);
          return session.setup.outputPair == 3 && session.setup.trackNames.count (2) == 1;
      } },
    { "Configuration",
      R"(<AudioCorvaneConfiguration version="1" selectedOutputPair="3"><TrackNames><Track index="2" name="Kick"/></TrackNames></AudioCorvaneConfiguration>)",
      [] (const juce::File& file)
      {
          ConfigFile config;
          const auto loaded = config.loadFromFile (file);
          // The loader's reported success must agree with whether the values arrived, in both
          // directions.
          EXPECT_EQ (loaded, config.setup.outputPair == 3 && config.setup.trackNames.count (2) == 1);
          return loaded;
      } },
    { "Feed",
      R"(<rss version="2.0"><channel><item><enclosure url="https://example.invalid/1.2" sparkle:shortVersionString="1.2.0"/></item></channel></rss>)",
      [] (const juce::File& file)
      {
          juce::MemoryBlock bytes;
          file.loadFileAsData (bytes);
          return UpdateChecker::parseAppcast (bytes).version == "1.2.0";
      } },
};

std::string repeat (const std::string& text, int times)
{
    std::string out;
    // Reserved once, since callers repeat tens of thousands of times.
    out.reserve (text.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

/** The document with text put right after its root's start tag. */
std::string insideRoot (const std::string& document, const std::string& inner)
{
    // The first '>' ends the root's start tag only because none of the documents has a prolog; for
    // the session document the text lands right after selectedOutputPair="3">.
    const auto at = document.find ('>') + 1;
    return document.substr (0, at) + inner + document.substr (at);
}

// Balanced nesting: nested (2) gives <a><a></a></a>.
std::string nested (int levels)
{
    return repeat ("<a>", levels) + repeat ("</a>", levels);
}

struct HostileCase
{
    const char* name;
    std::function<std::string (const std::string& document)> make;
    // Whether the reader should still find its values after the change.
    bool readable;

    friend void PrintTo (const HostileCase& c, std::ostream* os) { *os << c.name; }
};

// With the root counting as one level, the two nested rows put the whole document exactly at
// SafeXml::maxDepth and one level past it. Rows that ignore their argument feed the same bytes to
// every reader.
const HostileCase hostileCases[] = {
    { "Intact", [] (const std::string& d)
      { return d; },
      true },
    { "ByteOrderMark", [] (const std::string& d)
      { return "\xEF\xBB\xBF" + d; },
      true },
    { "ByteOrderMarkAndProlog", [] (const std::string& d)
      { return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + d; },
      true },
    { "NestedToTheBound", [] (const std::string& d)
      { return insideRoot (d, nested (SafeXml::maxDepth - 1)); },
      true },
    { "NestedOneLevelTooDeep", [] (const std::string& d)
      { return insideRoot (d, nested (SafeXml::maxDepth)); },
      false },
    { "DeepNesting", [] (const std::string& d)
      { return insideRoot (d, repeat ("<a>", 30000)); },
      false },
    { "DeepNestingClosed", [] (const std::string& d)
      { return insideRoot (d, nested (30000)); },
      false },
    { "LoopOf44Bytes", [] (const std::string&)
      { return std::string ("<J><J><d>J<<J><J<<+J<eu><J\n<><?>?>\n,<<\nJ<<+J"); },
      false },
    { "EightMegabytesOfWhitespace", [] (const std::string& d)
      { return d + std::string (8 * 1024 * 1024, ' '); },
      false },
    { "SixtyThousandAttributes",
      [] (const std::string& d)
      {
          // Sixty thousand attributes are well formed, so refusing this row rests on a bound in
          // the readers rather than on syntax.
          std::string attributes;
          for (int i = 0; i < 60000; ++i)
              attributes += " a" + std::to_string (i) + "=\"1\"";
          return insideRoot (d, "<many" + attributes + "/>");
      },
      false },
    { "RandomBytes",
      [] (const std::string&)
      {
          // A fixed seed gives the same 65536 bytes on every run, and the mask keeps one byte of
          // each draw.
          std::mt19937 random (20);
          std::string bytes (65536, '\0');
          for (auto& b : bytes)
              b = (char) (random() & 0xff);
          return bytes;
      },
      false },
    { "Truncated", [] (const std::string& d)
      { return d.substr (0, d.size() / 2); },
      false },
    { "InvalidUtf8", [] (const std::string& d)
      { return insideRoot (d, "<x v=\"\xC3\x28\xFF\"/>"); },
      false },
    { "EntityExpansion",
      [] (const std::string& d)
      {
          // e0 is three characters and each later entity is ten references to the one before, so
          // e9 would expand to 10^9 copies, three billion characters.
          std::string declarations = "<!DOCTYPE r [<!ENTITY e0 \"lol\">";
          for (int i = 1; i < 10; ++i)
              declarations += "<!ENTITY e" + std::to_string (i) + " \"" + repeat ("&e" + std::to_string (i - 1) + ";", 10) + "\">";
          return declarations + "]>" + insideRoot (d, "<x>&e9;</x>");
      },
      false },
    { "Empty", [] (const std::string&)
      { return std::string(); },
      false },
};

using HostileParam = std::tuple<Reader, HostileCase>;

class HostileXml : public ::testing::TestWithParam<HostileParam>
{
};

TEST_P (HostileXml, NeverCrashesAndReadsOnlyWhatIsWellFormedWithinTheBounds)
{
    const auto& [reader, hostile] = GetParam();
    const auto bytes = hostile.make (reader.document);

    juce::TemporaryFile file (".xml");
    // Written as bytes with no text conversion, so marks and invalid sequences reach the reader
    // unchanged.
    ASSERT_TRUE (file.getFile().replaceWithData (bytes.data(), bytes.size()));

    // The check runs both ways: an unreadable row must not yield the values, and a readable one
    // must.
    EXPECT_EQ (reader.readsTheDocument (file.getFile()), hostile.readable);
}

// Rows are named reader_case, for example Session_Truncated.
INSTANTIATE_TEST_SUITE_P (Files,
                          HostileXml,
                          ::testing::Combine (::testing::ValuesIn (readers), ::testing::ValuesIn (hostileCases)),
                          [] (const ::testing::TestParamInfo<HostileParam>& row)
                          { return std::string (std::get<0> (row.param).name) + "_" + std::get<1> (row.param).name; });

TEST (SafeXmlBounds, TheFeedBoundIsSmallerThanTheFileBound)
{
    // The feed document followed by maxFeedBytes spaces is longer than the feed bound by the
    // document's own length, yet still within the default bound.
    const auto document = readers[2].document + std::string (SafeXml::maxFeedBytes, ' ');
    const juce::MemoryBlock bytes (document.data(), document.size());

    EXPECT_NE (SafeXml::parse (bytes), nullptr);
    EXPECT_EQ (SafeXml::parse (bytes, SafeXml::maxFeedBytes), nullptr);
    // parseAppcast applies the feed bound, so the version comes back empty.
    EXPECT_TRUE (UpdateChecker::parseAppcast (bytes).version.isEmpty());
}

// Comments, a DOCTYPE, an entity, CDATA and an empty element must come out of SafeXml's tree
// serialised the same as from juce::parseXML's.
TEST (SafeXmlTree, TextCommentsAndOrderComeOutAsTheFrameworkReadsThem)
{
    const juce::String text = R"(<?xml version="1.0"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
  <!-- a comment -->
  <dict>
    <key>A &amp; B</key>
    <string><![CDATA[1.<2>]]>.3</string>
    <empty/>
  </dict>
</plist>)";
    const auto ours = SafeXml::parse (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    const auto theirs = juce::parseXML (text);

    ASSERT_NE (ours, nullptr);
    ASSERT_NE (theirs, nullptr);
    EXPECT_EQ (ours->toString(), theirs->toString());
    // The CDATA and the text after it join into one string: 1.<2> followed by .3.
    EXPECT_EQ (ours->getChildByName ("dict")->getChildByName ("string")->getAllSubText(), "1.<2>.3");
}

struct SignedCase
{
    const char* name;
    const char* value;
    int expected;

    friend void PrintTo (const SignedCase& c, std::ostream* os) { *os << c.name; }
};

class SignedIntegers : public ::testing::TestWithParam<SignedCase>
{
};

TEST_P (SignedIntegers, ReadAsTheNumberTheyWrite)
{
    const auto& c = GetParam();
    juce::XmlElement element ("e");
    element.setAttribute ("n", c.value);
    // A set attribute that is not a number reads as 0, while only a missing one yields the default
    // 99.
    EXPECT_EQ (SafeXml::getIntAttribute (element, "n", 99), c.expected);
    EXPECT_EQ (SafeXml::getIntAttribute (element, "missing", 99), 99);
}

// A leading space and one plus sign are skipped and reading stops at the first non-digit. A second
// sign gives 0, and out-of-range values stop at the int limits. The smallest is written as
// -2147483647 - 1 because 2147483648 does not fit in an int.
INSTANTIATE_TEST_SUITE_P (Attributes,
                          SignedIntegers,
                          ::testing::Values (SignedCase { "Plus", "+5", 5 },
                                             SignedCase { "PlusAfterSpace", " +12abc", 12 },
                                             SignedCase { "Minus", "-7", -7 },
                                             SignedCase { "PlainDigits", "42", 42 },
                                             SignedCase { "PlusAlone", "+", 0 },
                                             SignedCase { "PlusMinus", "+-3", 0 },
                                             SignedCase { "NotANumber", "none", 0 },
                                             SignedCase { "TooLarge", "11111111111111111111", 2147483647 },
                                             SignedCase { "TooSmall", "-99999999999", -2147483647 - 1 }),
                          [] (const ::testing::TestParamInfo<SignedCase>& row)
                          { return std::string (row.param.name); });

TEST (SafeXmlNumbers, GainsReadLenientlyAndWithinTheFloatRange)
{
    // Trailing text is ignored as with integers, and a number past the float range stops at the
    // largest float of its sign instead of becoming infinite.
    const std::pair<const char*, float> cases[] = { { "0.5", 0.5f }, { " +0.25dB", 0.25f }, { "-1.5", -1.5f }, { "none", 0.0f }, { "1e999999999999", std::numeric_limits<float>::max() }, { "11111111111111111111111111E111111111111111", std::numeric_limits<float>::max() }, { "-1e300", -std::numeric_limits<float>::max() } };

    for (const auto& [text, expected] : cases)
    {
        juce::XmlElement element ("e");
        element.setAttribute ("gain", text);
        EXPECT_EQ (SafeXml::getFloatAttribute (element, "gain", 7.0f), expected) << text;
    }

    juce::XmlElement element ("e");
    EXPECT_EQ (SafeXml::getFloatAttribute (element, "gain", 7.0f), 7.0f);
    element.setAttribute ("gain", "-inf");
    // An explicit infinity, unlike an overflowing number, passes through unchanged, and NaN stays
    // NaN; the default 7 applies only when the attribute is missing.
    EXPECT_EQ (SafeXml::getFloatAttribute (element, "gain", 7.0f), -std::numeric_limits<float>::infinity());
    element.setAttribute ("gain", " NaN");
    EXPECT_TRUE (std::isnan (SafeXml::getFloatAttribute (element, "gain", 7.0f)));
}

// Both file readers must go through the signed parsing above: plus signs in pairs, ports, track
// indices and the gain read as their numbers.
TEST (SignedIntegers, SessionAndConfigurationFilesReadThem)
{
    juce::TemporaryFile session (".xml"), configuration (".corvane");
    session.getFile().replaceWithText (R"(<AudioCorvaneConfig selectedOutputPair="+2" oscListenPort="+9100"><CustomChannelNames><Channel index="+4" name="Kick"/></CustomChannelNames></AudioCorvaneConfig>)");
    configuration.getFile().replaceWithText (R"(<AudioCorvaneConfiguration selectedOutputPair="+1" outputGain="+0.25" oscFeedbackPort="+9200"><TrackNames><Track index="+6" name="Vox"/></TrackNames></AudioCorvaneConfiguration>)");

    AppConfig state;
    state.readFrom (session.getFile());
    EXPECT_EQ (state.setup.outputPair, 2);
    EXPECT_EQ (state.setup.osc.listenPort, 9100);
    EXPECT_EQ (state.setup.trackNames.at (4), "Kick");

    ConfigFile config;
    ASSERT_TRUE (config.loadFromFile (configuration.getFile()));
    EXPECT_EQ (config.setup.outputGain, 0.25f);
    EXPECT_EQ (config.setup.outputPair, 1);
    EXPECT_EQ (config.setup.osc.feedbackPort, 9200);
    EXPECT_EQ (config.setup.trackNames.at (6), "Vox");
}
} // namespace
