// Another program's text decoded as its type says, however its parts are cut: the characters it
// holds, or the byte where it breaks the encoding's rules.
#include "ClipboardDecode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One row of the table. Rows that leave the last two members out expect a clean decode. Rows with
// a fault give an empty Text, which is not compared.
struct TDecodeCase {
    const char* Name;
    TTextEncoding Encoding;
    std::string Bytes;
    std::u16string Text; // when the bytes are good
    TDecodeFault Fault = TDecodeFault::None;
    std::uint64_t FaultAt = 0; // the byte the fault is said to stand at, from 0
};

// googletest finds this by the argument's type and prints a failing case by its name, rather than
// as a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const TDecodeCase& c) {
    return out << c.Name;
}

struct TDecoded {
    std::u16string Text;
    TDecodeFault Fault;
    std::uint64_t FaultAt;
};

// Decodes the bytes in parts cut every step bytes.
TDecoded Decode(const TDecodeCase& c, std::size_t step) {
    TTextDecoder decoder(c.Encoding);
    // One UTF-16 unit for each byte is room enough: a byte of Latin-1 makes one unit, and four
    // bytes of UTF-8 make a pair. Decode is passed no size for the buffer, so this bound has to
    // hold for every encoding added.
    std::u16string out(c.Bytes.size(), u'\0');
    char16_t* end = out.data();
    for (std::size_t at = 0; at < c.Bytes.size() && end != nullptr; at += step) {
        // The decoder carries a character or an escape split between parts over to the next call,
        // and returns where to go on writing, or null at a fault, which ends the loop.
        end = decoder.Decode(c.Bytes.data() + at, std::min(step, c.Bytes.size() - at), end);
    }
    // Finish is asked only when no part has failed. It finds what only the end of the text can
    // show: in "10 20 30\xC3" the last byte might still have been continued.
    if (end != nullptr && decoder.Finish()) {
        out.resize(static_cast<std::size_t>(end - out.data()));
        return {out, TDecodeFault::None, 0};
    }
    return {{}, decoder.Fault(), decoder.FaultAt()};
}

class DecodeCases : public testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeCases, TheCharactersOrWhereTheyBreakTheRules) {
    const TDecodeCase& c = GetParam();
    // Whole, a byte at a time, and cut at every other place: the same outcome.
    for (const std::size_t step :
         {c.Bytes.size() + 1, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}}) {
        const TDecoded decoded = Decode(c, step);
        EXPECT_EQ(decoded.Fault, c.Fault) << "in parts of " << step;
        if (c.Fault == TDecodeFault::None) {
            EXPECT_EQ(decoded.Text, c.Text) << "in parts of " << step;
        } else {
            // The place counts from the start of the whole text, not of the part, and is the first
            // byte of the broken character or escape: for "10 \xC3 20" it is 3, the lead byte,
            // though the space at 4 is what breaks it.
            EXPECT_EQ(decoded.FaultAt, c.FaultAt) << "in parts of " << step;
        }
    }
}

using enum TTextEncoding;

// Text with a null inside needs its length given, or it would end there. A literal is split where
// a digit follows a hex escape, since "\x9B2" would be read as one escape.
const TDecodeCase Cases[] = {
    {"AsciiNumbers", Utf8, "1 23\n-4,5", u"1 23\n-4,5"},
    {"LongAscii", Utf8, std::string(37, '7') + "x", std::u16string(37, u'7') + u"x"},
    {"Cyrillic", Utf8, "\xD0\x96\xD1\x8F 1", u"Жя 1"},
    {"ThreeBytes", Utf8, "\xE2\x80\x8B", u"\u200B"},
    {"FourBytesAPair", Utf8, "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"HighestCharacter", Utf8, "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"Null", Utf8, std::string("1\0", 2), std::u16string(u"1\0", 2)},
    {"Empty", Utf8, "", u""},
    {"CutAtTheEnd", Utf8, "10 20 30\xC3", u"", TDecodeFault::Cut, 8},
    {"CutInAFourByteOne", Utf8, "1\xF0\x9F\x98", u"", TDecodeFault::Cut, 1},
    {"LoneContinuation", Utf8, "1\x80", u"", TDecodeFault::Invalid, 1},
    {"LeadWithoutItsRest", Utf8, "10 \xC3 20", u"", TDecodeFault::Invalid, 3},
    {"Latin1AsUtf8", Utf8, "caf\xE9 1", u"", TDecodeFault::Invalid, 3},
    {"OverlongSlash", Utf8, "\xC0\xAF", u"", TDecodeFault::Invalid, 0},
    {"OverlongThree", Utf8, "\xE0\x80\xAF", u"", TDecodeFault::Invalid, 0},
    {"Surrogate", Utf8, "1\xED\xA0\x80", u"", TDecodeFault::Invalid, 1},
    {"PastTheLast", Utf8, "\xF4\x90\x80\x80", u"", TDecodeFault::Invalid, 0},
    {"NoSuchLead", Utf8, "\xFF", u"", TDecodeFault::Invalid, 0},
    {"Latin1", Latin1, "1 \xE9\xFF\x80", u"1 \u00E9\u00FF\u0080"},
    {"CompoundAscii", CompoundText, "1\t2\n3", u"1\t2\n3"},
    {"CompoundRightHalf", CompoundText, "\xE9", u"\u00E9"},
    {"CompoundSetsAsAtStart", CompoundText, "\x1B(B1\x1B-A\xE9", u"1\u00E9"},
    {"CompoundUtf8Segment", CompoundText, "1\x1B%G\xD0\x96\x1B%@2", u"1Ж2"},
    {"CompoundDirection", CompoundText,
     "\x9B"
     "2]1\x9B]",
     u"1"},
    {"CompoundOtherSet", CompoundText, "1 \x1B-L\xB6", u"", TDecodeFault::Unsupported, 2},
    {"CompoundEscapeInUtf8", CompoundText, "\x1B%G1\x1B(B", u"", TDecodeFault::Unsupported, 4},
    {"CompoundBadUtf8", CompoundText, "\x1B%G\xC3(", u"", TDecodeFault::Invalid, 3},
    {"CompoundControl", CompoundText, "1\x07", u"", TDecodeFault::Invalid, 1},
    {"CompoundCutEscape", CompoundText, "1\x1B(", u"", TDecodeFault::Cut, 1},
    {"CompoundCutInUtf8", CompoundText, "\x1B%G\xD0", u"", TDecodeFault::Cut, 3},
};

INSTANTIATE_TEST_SUITE_P(ClipboardDecode, DecodeCases, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TDecodeCase>& named) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits and underscores.
                             return std::string(named.param.Name);
                         });

} // namespace
