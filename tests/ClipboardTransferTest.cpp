// A selection's text taken from holders that answer well and badly, on a simulated X server: the
// whole text, or the refusal that says what went wrong, and a holder that lost track of its parts
// taken to its end.
#include "ClipboardTransfer.h"
#include "SimulatedSelection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace simulated;

// How a scripted holder answers.
struct THolderScript {
    const char* Name;
    std::string Text;
    // Targets it names; none at all when it refuses to name them.
    std::vector<TXAtom> Offered{Targets, Utf8String};
    bool NamesTargets = true;
    // The targets it refuses to give the text in although it names them.
    std::vector<TXAtom> Refused;
    TXAtom Type = Utf8String;
    // The type it writes the text in, when not the one asked for.
    TXAtom Written = 0;
    std::uint8_t Format = 8;
    // In parts of this many bytes (the INCR protocol), or at once when 0; the size it says it
    // will hand over, or nothing (as xclip does) when negative.
    std::size_t Part = 0;
    long long Announced = -1;
    // What it does wrong, at its third part: writes the fourth at once over it (skip), takes the
    // part away itself (stray), gives it another type (retype), ends there (short), another
    // program takes the selection (owner) or it goes away (gone), nothing at all (silent); or,
    // answering at once, it says it wrote the text and did not (unwritten), or writes it anew
    // while it is being fetched (rewrite).
    std::string Fault;
    // What the transfer must end with.
    TTransferOutcome Outcome = TTransferOutcome::Text;
    bool Retryable = false;
};

std::ostream& operator<<(std::ostream& out, const THolderScript& script) {
    return out << script.Name;
}

constexpr std::uint64_t Ceiling = 8 << 20;

struct TRun {
    TTransferOutcome Outcome;
    bool Retryable;
    std::string Text;
    TXAtom Type;
    bool HolderDone;
};

TRun Transfer(const THolderScript& script) {
    TClipboardTransfer transfer(Atoms(), Ceiling);
    TSimulatedSelection server(transfer);
    std::size_t offset = 0;
    int part = 0;
    bool done = false;
    bool incremental = false;
    server.OnRequest = [&](TSimulatedSelection& s, TXAtom target, TXAtom property) {
        if (script.Fault == "silent" && target != Targets) {
            return;
        }
        if (target == Targets) {
            if (!script.NamesTargets) {
                s.Notify(target, 0);
                return;
            }
            std::string list(reinterpret_cast<const char*>(script.Offered.data()),
                             script.Offered.size() * sizeof(TXAtom));
            s.Write(property, AtomType, 32, list);
            s.Notify(target, property);
            return;
        }
        const bool offered = std::find(script.Offered.begin(), script.Offered.end(), target) !=
                                 script.Offered.end() ||
                             !script.NamesTargets;
        const bool refused =
            std::find(script.Refused.begin(), script.Refused.end(), target) != script.Refused.end();
        if (!offered || refused || target != script.Type) {
            s.Notify(target, 0);
            return;
        }
        if (script.Part == 0) {
            if (script.Fault != "unwritten") {
                s.Write(property, script.Written != 0 ? script.Written : script.Type, script.Format,
                        script.Text);
            }
            s.Notify(target, property);
            if (script.Fault == "rewrite") {
                // The fetch of the first megabyte is out; then the text changes under it.
                s.BetweenSteps = [](TSimulatedSelection& again) {
                    again.BetweenSteps = nullptr;
                    again.Write(TextProperty, Utf8String, 8, std::string(3 << 20, '2'));
                };
            }
            return;
        }
        incremental = true;
        std::string size;
        if (script.Announced >= 0) {
            const auto announced = static_cast<std::uint32_t>(script.Announced);
            size.assign(reinterpret_cast<const char*>(&announced), sizeof announced);
        }
        s.Write(property, Incr, 32, size);
        s.Notify(target, property);
    };
    server.OnTakenAway = [&](TSimulatedSelection& s, TXAtom property) {
        if (!incremental || property != TextProperty) {
            return;
        }
        if (offset == std::string::npos) {
            done = true; // the empty part was taken
            return;
        }
        ++part;
        const auto write = [&](TXAtom type) {
            const std::string bytes = script.Text.substr(offset, script.Part);
            s.Write(property, type, script.Format, bytes);
            offset = bytes.empty() ? std::string::npos : offset + bytes.size();
        };
        if (part == 3 && script.Fault == "short") {
            s.Write(property, script.Type, script.Format, "");
            offset = std::string::npos;
        } else if (part == 3 && script.Fault == "retype") {
            write(String);
        } else {
            write(script.Type);
        }
        if (part == 3) {
            if (script.Fault == "skip") {
                write(script.Type);
            } else if (script.Fault == "stray") {
                s.Erase(property);
            } else if (script.Fault == "owner" || script.Fault == "gone") {
                s.TakeSelection(script.Fault == "gone");
            }
        }
    };
    server.Run();
    std::string text;
    for (const std::string& piece : transfer.Parts()) {
        text += piece;
    }
    return {transfer.Outcome(), transfer.Retryable(), text, transfer.Type(), done};
}

std::string Numbers(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += std::to_string(i) + '\n';
    }
    return text;
}

class HolderAnswers : public testing::TestWithParam<THolderScript> {};

TEST_P(HolderAnswers, EndWithTheWholeTextOrSayWhatWentWrong) {
    const THolderScript& script = GetParam();
    const TRun run = Transfer(script);
    EXPECT_EQ(run.Outcome, script.Outcome);
    EXPECT_EQ(run.Retryable, script.Retryable);
    if (script.Outcome == TTransferOutcome::Text) {
        EXPECT_EQ(run.Text, script.Text);
        EXPECT_EQ(run.Type, script.Type);
    } else {
        EXPECT_TRUE(run.Text.empty()); // nothing of it is kept
    }
    if (script.Retryable && script.Part > 0) {
        // Taken to its end, ready for the next request.
        EXPECT_TRUE(run.HolderDone);
    }
}

THolderScript Script(const char* name, std::string text) {
    THolderScript script;
    script.Name = name;
    script.Text = std::move(text);
    return script;
}

std::vector<THolderScript> Scripts() {
    const std::string numbers = Numbers(5000);
    std::vector<THolderScript> all;
    const auto add = [&all](THolderScript script) { all.push_back(std::move(script)); };
    THolderScript s = Script("AtOnce", "1 2 3");
    add(s);
    s = Script("InPartsSaidHowLong", numbers);
    s.Part = 1000;
    s.Announced = static_cast<long long>(numbers.size());
    add(s);
    s.Name = "InPartsSaidNothing";
    s.Announced = -1;
    add(s);
    s.Name = "InPartsSaidZero";
    s.Announced = 0;
    add(s);
    s = Script("APartLongerThanAFetch", std::string(5 << 20, '7'));
    s.Part = 3 << 20;
    add(s);
    s = Script("AtOnceLongerThanAFetch", std::string(3 << 20, '5'));
    add(s);
    s = Script("NamesNoTargets", "4 5");
    s.NamesTargets = false;
    add(s);
    s = Script("Latin1Only", "1 2 \xE9");
    s.Offered = {Targets, String};
    s.Type = String;
    add(s);
    s = Script("RefusesItsBestTarget", "8");
    s.Offered = {Targets, Utf8String, String};
    s.Refused = {Utf8String};
    s.Type = String;
    add(s);
    s = Script("CompoundTextOnly", "1 2");
    s.Offered = {Targets, CompoundText};
    s.Type = CompoundText;
    add(s);
    s = Script("NoTextNamed", "");
    s.Offered = {Targets, Png};
    s.Outcome = TTransferOutcome::NoText;
    add(s);
    s = Script("SaysItWroteAndDidNot", "1");
    s.Fault = "unwritten";
    s.Outcome = TTransferOutcome::NotHandedOver;
    add(s);
    s = Script("Silent", "1");
    s.Fault = "silent";
    s.Outcome = TTransferOutcome::NotHandedOver;
    add(s);
    s = Script("BytesOfAnotherType", "1 2");
    s.Written = Png;
    s.Outcome = TTransferOutcome::NotText;
    add(s);
    s = Script("UnitsOf16Bits", "1 2 ");
    s.Format = 16;
    s.Outcome = TTransferOutcome::NotText;
    add(s);
    s = Script("LongerThanTheCeiling", std::string(Ceiling + 1, '1'));
    s.Outcome = TTransferOutcome::TooLong;
    add(s);
    s = Script("SaysItIsLongerThanTheCeiling", "1 2");
    s.Part = 1;
    s.Announced = static_cast<long long>(Ceiling) + 1;
    s.Outcome = TTransferOutcome::TooLong;
    add(s);
    s = Script("WrittenAnewWhileFetched", std::string(3 << 20, '1'));
    s.Fault = "rewrite";
    s.Outcome = TTransferOutcome::Incomplete;
    s.Retryable = true;
    add(s);
    // Parts out of turn: nothing of the text is kept, and the holder is taken to its end where it
    // can be.
    for (const char* fault : {"skip", "stray", "retype"}) {
        s = Script(fault, numbers);
        s.Name = fault == std::string("skip")    ? "APartWrittenOverBeforeItWasTaken"
                 : fault == std::string("stray") ? "APartTakenAwayByTheHolder"
                                                 : "APartOfAnotherType";
        s.Part = 1000;
        s.Fault = fault;
        s.Outcome = TTransferOutcome::Incomplete;
        // A holder that took its part away itself waits for a take-away that cannot come.
        s.Retryable = fault != std::string("stray");
        add(s);
    }
    s = Script("ShorterThanItSaid", numbers);
    s.Part = 1000;
    s.Announced = static_cast<long long>(numbers.size());
    s.Fault = "short";
    s.Outcome = TTransferOutcome::Incomplete;
    s.Retryable = true;
    add(s);
    s.Name = "ShortAndSaidNothing";
    s.Announced = -1;
    s.Outcome = TTransferOutcome::Text;
    s.Retryable = false;
    s.Text = numbers.substr(0, 2000); // what it did hand over, as far as anyone can tell
    add(s);
    s = Script("AnotherProgramTookTheSelection", numbers);
    s.Part = 1000;
    s.Fault = "owner";
    s.Outcome = TTransferOutcome::Changed;
    add(s);
    s.Name = "TheHolderWentAway";
    s.Fault = "gone";
    s.Outcome = TTransferOutcome::NotHandedOver;
    add(s);
    return all;
}

INSTANTIATE_TEST_SUITE_P(ClipboardTransfer, HolderAnswers, testing::ValuesIn(Scripts()),
                         [](const testing::TestParamInfo<THolderScript>& named) {
                             return std::string(named.param.Name);
                         });

} // namespace
