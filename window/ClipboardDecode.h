#pragma once

// The bytes of a text that another program handed over, turned into characters by the encoding
// its type names, and checked as they are: a byte that the encoding does not allow, a character
// cut off at the end, or a form this program does not read is found and said, never dropped or
// replaced without a word. Plain C++, fed a part at a time.

#include <cstddef>
#include <cstdint>

enum class TTextEncoding {
    Utf8,         // UTF8_STRING and the text/plain types
    Latin1,       // STRING, in ISO 8859-1
    CompoundText, // COMPOUND_TEXT (ISO 2022): ASCII, ISO 8859-1, and UTF-8 in its own segments
};

// What was wrong with the bytes.
enum class TDecodeFault {
    None,
    Invalid,    // a byte the encoding does not allow where it stands
    Cut,        // the text ends in the middle of a character or of an escape sequence
    Unsupported // a character set or a control sequence that this program does not read
};

class TTextDecoder {
public:
    explicit TTextDecoder(TTextEncoding encoding) : encoding_(encoding) {}

    // Decodes the next bytes of the text into out, which has room for one UTF-16 unit per byte
    // and returns where the characters end. At the first byte that is wrong, returns null:
    // Fault and FaultAt say what and where.
    char16_t* Decode(const char* bytes, std::size_t length, char16_t* out);
    // Says whether the text ended where a character may end; its characters are then all given.
    bool Finish();

    TDecodeFault Fault() const { return fault_; }
    // Where the fault stands, counted in bytes from the text's start: the byte that is wrong,
    // or the first byte of the character or sequence that is broken or cut off.
    std::uint64_t FaultAt() const { return faultAt_; }

private:
    char16_t* DecodeUtf8(const unsigned char* bytes, std::size_t length, char16_t* out);
    char16_t* DecodeCompound(const unsigned char* bytes, std::size_t length, char16_t* out);
    // One byte of UTF-8 at position; false when it is wrong where it stands.
    bool Utf8Byte(unsigned char byte, std::uint64_t position, char16_t*& out);
    bool Fail(TDecodeFault fault, std::uint64_t at);

    TTextEncoding encoding_;
    TDecodeFault fault_ = TDecodeFault::None;
    std::uint64_t faultAt_ = 0;
    // How many bytes have been decoded before the ones at hand.
    std::uint64_t consumed_ = 0;
    // A UTF-8 character under way: the bytes it still needs, its bits so far, the bounds its
    // next byte must keep (which rule out long forms and surrogates), and where it started.
    int needed_ = 0;
    std::uint32_t code_ = 0;
    unsigned char low_ = 0x80;
    unsigned char high_ = 0xBF;
    std::uint64_t started_ = 0;
    // COMPOUND_TEXT: inside a segment of UTF-8, and an escape or control sequence under way
    // (its bytes so far, and where it started).
    bool inUtf8_ = false;
    unsigned char sequence_[8] = {};
    int sequenceLength_ = 0;
    std::uint64_t sequenceAt_ = 0;
};
