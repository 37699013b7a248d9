// Another program's text, decoded as its type says, and checked on the way.
#include "ClipboardDecode.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr unsigned char Escape = 0x1B;
// The control sequence introducer of ISO 6429, in its eight-bit form.
constexpr unsigned char ControlIntroducer = 0x9B;

char16_t* Put(std::uint32_t code, char16_t* out) {
    if (code < 0x10000) {
        *out++ = static_cast<char16_t>(code);
    } else {
        code -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
    return out;
}

} // namespace

char16_t* TTextDecoder::Decode(const char* bytes, std::size_t length, char16_t* out) {
    if (fault_ != TDecodeFault::None) {
        return nullptr;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    char16_t* end = nullptr;
    switch (encoding_) {
    case TTextEncoding::Utf8:
        end = DecodeUtf8(in, length, out);
        break;
    case TTextEncoding::Latin1:
        // Every byte is a character of its own.
        for (std::size_t i = 0; i < length; ++i) {
            out[i] = in[i];
        }
        end = out + length;
        break;
    case TTextEncoding::CompoundText:
        end = DecodeCompound(in, length, out);
        break;
    }
    consumed_ += length;
    return end;
}

bool TTextDecoder::Finish() {
    if (fault_ != TDecodeFault::None) {
        return false;
    }
    if (needed_ > 0) {
        return Fail(TDecodeFault::Cut, started_);
    }
    if (sequenceLength_ > 0) {
        return Fail(TDecodeFault::Cut, sequenceAt_);
    }
    return true;
}

bool TTextDecoder::Fail(TDecodeFault fault, std::uint64_t at) {
    fault_ = fault;
    faultAt_ = at;
    return false;
}

bool TTextDecoder::Utf8Byte(unsigned char byte, std::uint64_t position, char16_t*& out) {
    if (needed_ > 0) {
        if (byte < low_ || byte > high_) {
            // The character it should have ended is what is wrong.
            return Fail(TDecodeFault::Invalid, started_);
        }
        low_ = 0x80;
        high_ = 0xBF;
        code_ = (code_ << 6) | (byte & 0x3F);
        if (--needed_ == 0) {
            out = Put(code_, out);
        }
        return true;
    }
    if (byte < 0x80) {
        *out++ = byte;
        return true;
    }
    // The lead byte says how many follow, and the bounds of the first of them: no character in a
    // longer form than it needs, no surrogate, nothing past U+10FFFF.
    started_ = position;
    if (byte >= 0xC2 && byte <= 0xDF) {
        needed_ = 1;
        code_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        needed_ = 2;
        code_ = byte & 0x0F;
        if (byte == 0xE0) {
            low_ = 0xA0;
        } else if (byte == 0xED) {
            high_ = 0x9F;
        }
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        needed_ = 3;
        code_ = byte & 0x07;
        if (byte == 0xF0) {
            low_ = 0x90;
        } else if (byte == 0xF4) {
            high_ = 0x8F;
        }
    } else {
        return Fail(TDecodeFault::Invalid, position);
    }
    return true;
}

char16_t* TTextDecoder::DecodeUtf8(const unsigned char* bytes, std::size_t length, char16_t* out) {
    std::size_t i = 0;
    while (i < length) {
        if (needed_ == 0) {
            // Digits and separators are ASCII: sixteen or eight of them at a time while they last.
#if defined(__SSE2__)
            while (i + 16 <= length) {
                const __m128i sixteen =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
                if (_mm_movemask_epi8(sixteen) != 0) {
                    break;
                }
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(sixteen, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8),
                                 _mm_unpackhi_epi8(sixteen, zero));
                out += 16;
                i += 16;
            }
#endif
            while (i + 8 <= length) {
                std::uint64_t eight = 0;
                std::memcpy(&eight, bytes + i, 8);
                if ((eight & 0x8080808080808080u) != 0) {
                    break;
                }
                for (std::size_t k = 0; k < 8; ++k) {
                    out[k] = bytes[i + k];
                }
                out += 8;
                i += 8;
            }
            while (i < length && bytes[i] < 0x80) {
                *out++ = bytes[i++];
            }
            if (i == length) {
                break;
            }
        }
        if (!Utf8Byte(bytes[i], consumed_ + i, out)) {
            return nullptr;
        }
        ++i;
    }
    return out;
}

char16_t* TTextDecoder::DecodeCompound(const unsigned char* bytes, std::size_t length,
                                       char16_t* out) {
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char byte = bytes[i];
        const std::uint64_t position = consumed_ + i;
        if (sequenceLength_ > 0) {
            if (sequenceLength_ == static_cast<int>(sizeof sequence_)) {
                Fail(TDecodeFault::Unsupported, sequenceAt_);
                return nullptr;
            }
            sequence_[sequenceLength_++] = byte;
            const bool escape = sequence_[0] == Escape;
            // An escape sequence's intermediate bytes, and a control sequence's parameters too,
            // come before its final byte.
            const bool more =
                escape ? (byte >= 0x20 && byte <= 0x2F) : (byte >= 0x20 && byte <= 0x3F);
            if (more) {
                continue;
            }
            const bool final =
                escape ? (byte >= 0x30 && byte <= 0x7E) : (byte >= 0x40 && byte <= 0x7E);
            if (!final) {
                Fail(TDecodeFault::Invalid, position);
                return nullptr;
            }
            const auto is = [this](const char* form) {
                const std::size_t size = std::strlen(form);
                return static_cast<std::size_t>(sequenceLength_) == size &&
                       std::memcmp(sequence_, form, size) == 0;
            };
            bool known = false;
            if (inUtf8_) {
                // Only the sequence that ends the segment may stand inside it.
                known = is("\x1B%@");
                inUtf8_ = !known;
            } else if (is("\x1B(B") || is("\x1B-A")) {
                // ASCII on the left, ISO 8859-1 on the right: as a text starts.
                known = true;
            } else if (is("\x1B%G")) {
                known = true;
                inUtf8_ = true;
            } else if (is("\x9B"
                          "1]") ||
                       is("\x9B"
                          "2]") ||
                       is("\x9B]")) {
                // The direction of what follows, which changes no character.
                known = true;
            }
            if (!known) {
                Fail(TDecodeFault::Unsupported, sequenceAt_);
                return nullptr;
            }
            sequenceLength_ = 0;
            continue;
        }
        if (byte == Escape && needed_ == 0) {
            sequence_[0] = byte;
            sequenceLength_ = 1;
            sequenceAt_ = position;
            continue;
        }
        if (inUtf8_) {
            if (!Utf8Byte(byte, position, out)) {
                return nullptr;
            }
            continue;
        }
        if (byte == ControlIntroducer) {
            sequence_[0] = byte;
            sequenceLength_ = 1;
            sequenceAt_ = position;
        } else if (byte == 0x00 || byte == '\t' || byte == '\n' || (byte >= 0x20 && byte < 0x7F) ||
                   byte >= 0xA0) {
            // A null, tab and newline, ASCII, and ISO 8859-1's right half, byte for character.
            *out++ = byte;
        } else {
            Fail(TDecodeFault::Invalid, position);
            return nullptr;
        }
    }
    return out;
}
