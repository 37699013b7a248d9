// Drives the clipboard's transfer on a simulated X server with a holder that the input scripts:
// what it names, in which type, format and sizes it hands its text over, at once or in parts, and
// what it does out of turn (a part written before the last was taken away, taken away by the
// holder itself, of another type, the text ended short of what it said, the selection taken,
// silence, a failed fetch). The only outcomes are the holder's whole text or a refusal: a text
// called whole that is not the holder's is a finding, and so is a well-behaved holder refused.
// Then the text's bytes are decoded, cut at places the input says, and held against a second
// reading of UTF-8 written here from its rules alone.
#include "ClipboardDecode.h"
#include "ClipboardTransfer.h"
#include "SimulatedSelection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace simulated;

// The input, read a little at a time; past its end, zeros.
class TInput {
public:
    TInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::size_t Number(std::size_t most) {
        const std::size_t value = static_cast<std::size_t>(Byte()) << 8 | Byte();
        return most == 0 ? 0 : value % (most + 1);
    }
    std::string Bytes(std::size_t count) {
        std::string bytes;
        while (bytes.size() < count) {
            bytes += static_cast<char>(Byte());
        }
        return bytes;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Says which check found something, and ends the run there, as libFuzzer wants it.
void Found(bool found, int line, const char* check) {
    if (found) {
        std::fprintf(stderr, "ClipboardFuzz.cpp:%d: %s\n", line, check);
        std::abort();
    }
}
#define Finding(check) Found((check), __LINE__, #check)

// A second reading of UTF-8: for each character, the values its bytes can stand for, held
// against the characters there are. Returns the UTF-16 units, or where the first broken character
// starts, and whether it was only cut short.
struct TReading {
    std::u16string Text;
    bool Good = true;
    bool Cut = false;
    std::size_t At = 0;
};

TReading ReadUtf8(const std::string& bytes) {
    TReading reading;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t least = 0;
        if (lead < 0x80) {
            reading.Text += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            least = 0x10000;
        } else {
            return {{}, false, false, i};
        }
        // The lowest and highest values the bytes there are can stand for, whatever follows.
        std::uint32_t low = lead & (0x7F >> length);
        std::uint32_t high = low;
        std::size_t present = 1;
        for (; present < length; ++present) {
            if (i + present >= bytes.size()) {
                break;
            }
            const auto next = static_cast<unsigned char>(bytes[i + present]);
            if ((next & 0xC0) != 0x80) {
                return {{}, false, false, i};
            }
            low = low << 6 | (next & 0x3F);
            high = high << 6 | (next & 0x3F);
        }
        for (std::size_t k = present; k < length; ++k) {
            low = low << 6;
            high = high << 6 | 0x3F;
        }
        const std::uint32_t from = std::max(low, least);
        const std::uint32_t to = std::min<std::uint32_t>(high, 0x10FFFF);
        const bool anyGood = from <= to && !(from >= 0xD800 && to <= 0xDFFF);
        if (!anyGood) {
            return {{}, false, false, i};
        }
        if (present < length) {
            return {{}, false, true, i};
        }
        if (low >= 0x10000) {
            reading.Text += static_cast<char16_t>(0xD800 + ((low - 0x10000) >> 10));
            reading.Text += static_cast<char16_t>(0xDC00 + ((low - 0x10000) & 0x3FF));
        } else {
            reading.Text += static_cast<char16_t>(low);
        }
        i += length;
    }
    return reading;
}

// Decodes the bytes cut where the input says; the characters, or the fault.
TReading Decode(TTextEncoding encoding, const std::string& bytes, TInput& in) {
    TTextDecoder decoder(encoding);
    std::u16string out(bytes.size(), u'\0');
    char16_t* end = out.data();
    for (std::size_t at = 0; at < bytes.size() && end != nullptr;) {
        const std::size_t step = std::min(bytes.size() - at, 1 + in.Number(64));
        end = decoder.Decode(bytes.data() + at, step, end);
        at += step;
        Finding(end != nullptr && end > out.data() + at);
    }
    if (end != nullptr && decoder.Finish()) {
        out.resize(static_cast<std::size_t>(end - out.data()));
        return {out, true, false, 0};
    }
    return {{},
            false,
            decoder.Fault() == TDecodeFault::Cut,
            static_cast<std::size_t>(decoder.FaultAt())};
}

void CheckDecoding(const std::string& bytes, TInput& in) {
    const std::uint8_t which = in.Byte() % 3;
    if (which == 0) {
        const TReading expected = ReadUtf8(bytes);
        const TReading decoded = Decode(TTextEncoding::Utf8, bytes, in);
        Finding(decoded.Good != expected.Good);
        if (expected.Good) {
            Finding(decoded.Text != expected.Text);
        } else {
            Finding(decoded.Cut != expected.Cut || decoded.At != expected.At);
        }
    } else if (which == 1) {
        const TReading decoded = Decode(TTextEncoding::Latin1, bytes, in);
        Finding(!decoded.Good || decoded.Text.size() != bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            Finding(decoded.Text[i] != static_cast<unsigned char>(bytes[i]));
        }
    } else {
        // Cut anywhere, the same outcome as whole.
        TInput whole(nullptr, 0);
        const TReading once = Decode(TTextEncoding::CompoundText, bytes, whole);
        const TReading cut = Decode(TTextEncoding::CompoundText, bytes, in);
        Finding(once.Good != cut.Good || once.Text != cut.Text || once.At != cut.At ||
                once.Cut != cut.Cut);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in(data, size);
    const std::uint8_t shape = in.Byte();
    const bool hostile = (shape & 1) != 0;
    const bool namesTargets = (shape & 2) == 0;
    const bool inParts = (shape & 4) != 0;
    const std::uint64_t ceiling = 1 + in.Number(4096);
    const std::size_t partSize = 1 + in.Number(512);
    const std::string text = in.Bytes(in.Number(2048));
    // The type and the units it writes the text in: the most a well-behaved holder does is a text
    // type of 8-bit units.
    const std::uint8_t kind = in.Byte();
    const TXAtom types[] = {Utf8String, String, CompoundText, Png};
    const TXAtom type = types[kind % 4];
    const std::uint8_t format = (kind & 0x30) == 0x30 ? 16 : 8;
    // What it says of its length: nothing, exactly it, less, or more.
    const std::uint8_t says = in.Byte() % 4;
    const std::uint64_t announced = says == 0   ? 0
                                    : says == 1 ? text.size()
                                    : says == 2 ? text.size() / 2
                                                : text.size() + 1 + in.Number(100);

    TClipboardTransfer transfer(Atoms(), ceiling);
    TSimulatedSelection server(transfer);
    bool faulted = false;
    // Out of turn, when the input says so and the holder is a hostile one.
    const auto fault = [&]() -> std::uint8_t {
        if (!hostile) {
            return 0;
        }
        const std::uint8_t what = in.Byte();
        if (what >= 0xF0) {
            faulted = true;
            return static_cast<std::uint8_t>(what & 0x0F);
        }
        return 0;
    };
    std::size_t offset = 0;
    bool started = false;
    bool ended = false;
    // Writes over a part not yet taken away are out of turn; with none there, a write would be
    // the holder's next part in its turn, of a text other than its own.
    const auto act = [&](TSimulatedSelection& s, std::uint8_t what) {
        const bool waiting = s.Exists(TextProperty);
        switch (what) {
        case 1: // the next part at once, over the one not yet taken
            if (waiting && started && !ended && offset < text.size()) {
                s.Write(TextProperty, type, format, text.substr(offset, partSize));
                offset += partSize;
            }
            break;
        case 2: // garbage over it
            if (waiting) {
                s.Write(TextProperty, type, format, in.Bytes(in.Number(16)));
            }
            break;
        case 3:
            s.Erase(TextProperty);
            break;
        case 4:
            s.TakeSelection(false);
            break;
        case 5:
            s.TakeSelection(true);
            break;
        case 6:
            s.FailNextFetch();
            break;
        case 7: // an answer once more
            s.Notify(type, TextProperty);
            break;
        case 8: // added to what is there
            if (waiting) {
                s.Write(TextProperty, type, format, in.Bytes(1 + in.Number(8)), true);
            }
            break;
        case 9: // another type over it
            if (waiting) {
                s.Write(TextProperty, String, 8, text.substr(std::min(offset, text.size()), 1));
            }
            break;
        default:
            break;
        }
    };
    server.OnRequest = [&](TSimulatedSelection& s, TXAtom target, TXAtom property) {
        act(s, fault());
        if (target == Targets) {
            if (!namesTargets) {
                s.Notify(target, 0);
                return;
            }
            const std::vector<TXAtom> offered{Targets, type};
            s.Write(property, AtomType, 32,
                    std::string(reinterpret_cast<const char*>(offered.data()),
                                offered.size() * sizeof(TXAtom)));
            s.Notify(target, property);
            return;
        }
        if (target != type && !(type == Png && target == Utf8String)) {
            s.Notify(target, 0);
            return;
        }
        if (!inParts) {
            s.Write(property, type, format, text);
            s.Notify(target, property);
            return;
        }
        started = true;
        std::string said;
        if (says != 0) {
            const auto least = static_cast<std::uint32_t>(announced);
            said.assign(reinterpret_cast<const char*>(&least), sizeof least);
        }
        s.Write(property, Incr, 32, said);
        s.Notify(target, property);
    };
    server.OnTakenAway = [&](TSimulatedSelection& s, TXAtom property) {
        if (!started || ended || property != TextProperty) {
            return;
        }
        std::uint8_t what = fault();
        if (what == 10 && says == 1) {
            // Ended short of what it said.
            ended = true;
            s.Write(property, type, format, "");
            return;
        }
        if (what == 11) {
            return; // silent from here on
        }
        const std::string part = offset < text.size() ? text.substr(offset, partSize) : "";
        offset += part.size();
        ended = part.empty();
        s.Write(property, type, format, part);
        act(s, what);
    };
    server.BetweenSteps = [&](TSimulatedSelection& s) { act(s, fault()); };
    // The program hands over events it read with a reply before the reply.
    const std::uint8_t overtaking = in.Byte() % 4;
    server.EventsBeforeReply = [overtaking] { return std::size_t{overtaking}; };
    server.Run(20000);

    const TTransferOutcome outcome = transfer.Outcome();
    std::string handed;
    for (const std::string& part : transfer.Parts()) {
        handed += part;
    }
    Finding(handed.size() != transfer.Bytes() && outcome == TTransferOutcome::Text);
    Finding(transfer.Bytes() > ceiling);
    if (outcome == TTransferOutcome::Text) {
        // Whole, and the holder's: never a part of it, or parts of it out of order.
        Finding(handed != text);
    } else {
        Finding(!handed.empty());
    }
    const bool wellBehaved = !faulted && type != Png && format == 8;
    if (wellBehaved) {
        const bool tooLong = text.size() > ceiling || (inParts && announced > ceiling);
        const bool shortOfWhatItSaid = inParts && says == 3;
        Finding(tooLong && outcome != TTransferOutcome::TooLong);
        Finding(!tooLong && shortOfWhatItSaid && outcome != TTransferOutcome::Incomplete);
        Finding(!tooLong && !shortOfWhatItSaid && outcome != TTransferOutcome::Text);
    }
    CheckDecoding(text, in);
    return 0;
}
