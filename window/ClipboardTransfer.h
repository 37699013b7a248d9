#pragma once

// A selection's text taken from the program that holds it on X11, as the program that asks for it
// plays the protocol (ICCCM, sections 2.4 to 2.7): which targets the holder offers, the text in
// the best of them, and its parts one after the other when it hands the text over in parts (the
// INCR protocol). What the holder sends, its sizes, types, formats and the order of its events,
// comes from another program and is checked whole: the transfer ends with the whole text or with a
// refusal that says what went wrong, never with the text so far.
//
// A holder that lost track of its parts is still taken to the end of its text before the transfer
// ends, its parts thrown away, so that it is ready for the next request; some holders (xclip) hand
// a text to one requestor at a time and never answer another while a transfer is left half done.
// Such a transfer may be asked for once more (Retryable): the holder is done with it then.
//
// The protocol alone, with no connection: a driver sends what it asks for to the X server, and
// hands it the events and replies that come back, in the order they come. Plain C++, so that it
// can be driven by scripted holders too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using TXAtom = std::uint32_t;

// The X server's atoms for what the transfer names.
struct TTransferAtoms {
    TXAtom Targets = 0;
    TXAtom Incr = 0;
    // Where the holder is asked to write the list of its targets, and where the text.
    TXAtom TargetsProperty = 0;
    TXAtom TextProperty = 0;
    // The targets that give the text, the best first.
    std::vector<TXAtom> TextTargets;
    // The types a text may come in; anything else is not text.
    std::vector<TXAtom> TextTypes;
};

// How a transfer ended, or that it has not yet.
enum class TTransferOutcome {
    Running,
    Text,          // the whole text has come
    NoText,        // the holder offers no text, or would not give it in any target it offered
    NotHandedOver, // the holder went silent, went away, or said it wrote what it never wrote
    Incomplete,    // parts were lost, replaced, taken twice or cut short: the text is not whole
    Changed,       // another program took the selection, or the holder took it anew, meanwhile
    TooLong,       // the text is longer than the ceiling
    NotText,       // the holder handed over something other than text in its place
};

// What the transfer asks of the X server.
struct TTransferRequest {
    enum class TKind {
        Convert, // ask the holder for Target, to be written into Property
        Fetch,   // get Property, Length four-byte units from Offset on
        Delete,  // delete Property
    };
    TKind Kind = TKind::Convert;
    TXAtom Target = 0;
    TXAtom Property = 0;
    std::uint32_t Offset = 0;
    std::uint32_t Length = 0;
};

// The X server's reply to a Fetch: the property's type, its format (8, 16 or 32 bits a unit; 0
// when the property does not exist), how many bytes are left after those given, and the bytes.
struct TPropertyReply {
    TXAtom Type = 0;
    std::uint8_t Format = 0;
    std::uint32_t BytesAfter = 0;
    const char* Value = nullptr;
    std::size_t Length = 0;
};

class TClipboardTransfer {
public:
    // How much of a property is fetched at a time: a millisecond's worth or so.
    static constexpr std::uint32_t FetchedBytes = 1 << 20;

    // ceiling: the most bytes the text may take.
    TClipboardTransfer(TTransferAtoms atoms, std::uint64_t ceiling);

    // What is to be sent now, in order; empty when the transfer waits. The first is the question
    // of which targets the holder offers.
    std::vector<TTransferRequest> TakeRequests();
    // Whether a Fetch has been sent whose reply has not come.
    bool AwaitsReply() const { return fetching_; }

    // The holder's answer to a Convert: the property it wrote, or none when it refused.
    void SelectionNotified(TXAtom target, TXAtom property);
    // A property of the requestor's window was written (deleted false) or deleted.
    void PropertyChanged(TXAtom property, bool deleted);
    // The reply to the Fetch that was sent, or an error in its place.
    void Fetched(const TPropertyReply& reply);
    void FetchFailed();
    // The selection has another owner (gone: none at all), or the same one anew.
    void OwnerChanged(bool gone);
    // The holder has kept silent for as long as it may.
    void Silence();

    TTransferOutcome Outcome() const { return outcome_; }
    // Whether a text that did not come whole may be asked for once more: its holder lost track of
    // its parts, or wrote over the text while it was read, and is done with it now.
    bool Retryable() const { return retryable_; }
    // The type the text came in, and its parts, once it has come whole. The parts may be taken.
    TXAtom Type() const { return type_; }
    std::vector<std::string>& Parts() { return parts_; }
    // How many bytes of the text have come so far, and how many the holder said at least would
    // come when it started a transfer in parts (0 when it did not say).
    std::uint64_t Bytes() const { return bytes_; }
    std::uint64_t Announced() const { return announced_; }

private:
    enum class TStep {
        Targets,      // asked which targets the holder offers
        TargetsFetch, // fetching the list of targets
        Text,         // asked for the text in a target
        Fetch,        // fetching a property with the text, or a part of it
        AwaitDelete,  // a part taken away, until the X server says so
        AwaitPart,    // until the holder writes the next part
        Drain, // parts out of turn: the rest taken away unread, to the empty part that ends it
        Ended
    };

    void AskForText();
    void ChooseTargets(const TPropertyReply& reply);
    void TextFetched(const TPropertyReply& reply);
    void PartWhole();
    void Fetch(TXAtom property);
    void Remove(TXAtom property);
    // The parts came out of turn: the rest is drained before the transfer ends.
    void Disturbed();
    void Look();
    void DrainFetched(const TPropertyReply& reply);
    void End(TTransferOutcome outcome, bool retryable = false);

    TTransferAtoms atoms_;
    std::uint64_t ceiling_;
    TStep step_ = TStep::Targets;
    TTransferOutcome outcome_ = TTransferOutcome::Running;
    std::vector<TTransferRequest> requests_;
    bool fetching_ = false;
    // The text targets still to ask for, the next first.
    std::vector<TXAtom> toAsk_;
    TXAtom asked_ = 0;
    // The list of targets as fetched so far.
    std::string targets_;
    // The part being fetched: how many of its bytes have come, and the type and format of its
    // first reply, which every further reply of it must share.
    std::uint32_t fetched_ = 0;
    TXAtom partType_ = 0;
    std::uint8_t partFormat_ = 0;
    // Whether the text comes in parts, and the type and format of its first part.
    bool incremental_ = false;
    bool typed_ = false;
    TXAtom type_ = 0;
    std::uint8_t format_ = 0;
    std::vector<std::string> parts_;
    std::uint64_t bytes_ = 0;
    std::uint64_t announced_ = 0;
    bool retryable_ = false;
    // Draining: a look at the property is wanted, and one is out; how many bytes were thrown away.
    bool lookWanted_ = false;
    bool looking_ = false;
    std::uint64_t drained_ = 0;
};
