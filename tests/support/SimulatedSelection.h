#pragma once

// An X server as a selection's transfer meets it, with a holder whose answers a test or a fuzzer
// scripts: the requestor's window and its properties, the order in which the server takes the
// requests of both programs, and the one stream of events and replies the requestor reads. The
// holder is asked what to do at each request that reaches it, each time the requestor takes a
// property away, and between any two things the requestor reads.

#include "ClipboardTransfer.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The atoms of the simulated server.
namespace simulated {
inline constexpr TXAtom Targets = 10;
inline constexpr TXAtom Incr = 11;
inline constexpr TXAtom TargetsProperty = 12;
inline constexpr TXAtom TextProperty = 13;
inline constexpr TXAtom Utf8String = 20;
inline constexpr TXAtom String = 21;
inline constexpr TXAtom CompoundText = 22;
inline constexpr TXAtom Png = 30;
inline constexpr TXAtom AtomType = 4;

inline TTransferAtoms Atoms() {
    TTransferAtoms atoms;
    atoms.Targets = Targets;
    atoms.Incr = Incr;
    atoms.TargetsProperty = TargetsProperty;
    atoms.TextProperty = TextProperty;
    atoms.TextTargets = {Utf8String, CompoundText, String};
    atoms.TextTypes = {Utf8String, CompoundText, String};
    return atoms;
}
} // namespace simulated

class TSimulatedSelection {
public:
    struct TProperty {
        TXAtom Type = 0;
        std::uint8_t Format = 8;
        std::string Bytes;
    };

    // The holder's side: what it does when a request reaches it, and when the requestor takes a
    // property of its window away. It acts through the simulation's Write, Erase, Notify and
    // TakeSelection.
    std::function<void(TSimulatedSelection&, TXAtom target, TXAtom property)> OnRequest;
    std::function<void(TSimulatedSelection&, TXAtom property)> OnTakenAway;
    std::function<void(TSimulatedSelection&)> BetweenSteps;
    // How many of the events that come after a reply the requestor reads before it: a driver that
    // has read them off its connection with the reply hands them over first, but never one that
    // came before a reply after it.
    std::function<std::size_t()> EventsBeforeReply;

    explicit TSimulatedSelection(TClipboardTransfer& transfer) : transfer_(transfer) {}

    // The holder's acts, taken by the server at once, in order.
    void Write(TXAtom property, TXAtom type, std::uint8_t format, std::string bytes,
               bool append = false) {
        TProperty& written = properties_[property];
        if (append && exists_[property] && written.Type == type && written.Format == format) {
            written.Bytes += bytes;
        } else {
            written = {type, format, std::move(bytes)};
        }
        exists_[property] = true;
        stream_.push_back({TKind::NewValue, property, {}});
    }
    void Erase(TXAtom property) {
        if (exists_[property]) {
            exists_[property] = false;
            stream_.push_back({TKind::Deleted, property, {}});
        }
    }
    void Notify(TXAtom target, TXAtom property) {
        TItem item{TKind::Notify, property, {}};
        item.Target = target;
        stream_.push_back(item);
    }
    void TakeSelection(bool gone) {
        TItem item{TKind::Owner, 0, {}};
        item.Gone = gone;
        stream_.push_back(item);
    }
    // The next fetch fails, as when a property shrank between two fetches.
    void FailNextFetch() { failNext_ = true; }

    // Runs until the transfer ends, or nothing more happens; then the holder's silence ends it.
    void Run(int mostSteps = 100000) {
        for (int step = 0; step < mostSteps && transfer_.Outcome() == TTransferOutcome::Running;
             ++step) {
            ServeRequests();
            if (BetweenSteps) {
                BetweenSteps(*this);
            }
            if (stream_.empty()) {
                transfer_.Silence();
                break;
            }
            Deliver();
        }
        // What it asked for as it ended goes out too, as the driver sends it.
        ServeRequests();
    }

    // Serves what the requestor has asked so far, in order.
    void ServeRequests() {
        for (const TTransferRequest& request : transfer_.TakeRequests()) {
            switch (request.Kind) {
            case TTransferRequest::TKind::Convert:
                if (OnRequest) {
                    OnRequest(*this, request.Target, request.Property);
                }
                break;
            case TTransferRequest::TKind::Fetch:
                stream_.push_back(Reply(request));
                break;
            case TTransferRequest::TKind::Delete:
                if (exists_[request.Property]) {
                    exists_[request.Property] = false;
                    stream_.push_back({TKind::Deleted, request.Property, {}});
                    if (OnTakenAway) {
                        OnTakenAway(*this, request.Property);
                    }
                }
                break;
            }
        }
    }

    // Hands the requestor the next item of its stream; false when there is none.
    bool Deliver() {
        if (stream_.empty()) {
            return false;
        }
        if (stream_.front().Kind == TKind::Reply && EventsBeforeReply) {
            std::size_t ahead = EventsBeforeReply();
            while (ahead-- > 0 && stream_.size() > 1 && stream_[1].Kind != TKind::Reply) {
                const TItem overtaking = stream_[1];
                stream_.erase(stream_.begin() + 1);
                Hand(overtaking);
            }
        }
        const TItem item = stream_.front();
        stream_.pop_front();
        Hand(item);
        return true;
    }

    bool Pending() const { return !stream_.empty(); }
    bool Exists(TXAtom property) { return exists_[property]; }

private:
    enum class TKind { NewValue, Deleted, Notify, Owner, Reply };
    struct TItem {
        TKind Kind;
        TXAtom Property;
        TProperty Value;
        TXAtom Target = 0;
        std::uint32_t BytesAfter = 0;
        bool Gone = false;
        bool Failed = false;
    };

    void Hand(const TItem& item) {
        switch (item.Kind) {
        case TKind::NewValue:
            transfer_.PropertyChanged(item.Property, false);
            break;
        case TKind::Deleted:
            transfer_.PropertyChanged(item.Property, true);
            break;
        case TKind::Notify:
            transfer_.SelectionNotified(item.Target, item.Property);
            break;
        case TKind::Owner:
            transfer_.OwnerChanged(item.Gone);
            break;
        case TKind::Reply:
            if (item.Failed) {
                transfer_.FetchFailed();
            } else {
                TPropertyReply reply;
                reply.Type = item.Value.Type;
                reply.Format = item.Value.Format;
                reply.BytesAfter = item.BytesAfter;
                reply.Value = item.Value.Bytes.data();
                reply.Length = item.Value.Bytes.size();
                transfer_.Fetched(reply);
            }
            break;
        }
    }

    TItem Reply(const TTransferRequest& request) {
        TItem item{TKind::Reply, request.Property, {}};
        if (std::exchange(failNext_, false)) {
            item.Failed = true;
            return item;
        }
        if (!exists_[request.Property]) {
            item.Value = {0, 0, {}};
            return item;
        }
        const TProperty& property = properties_[request.Property];
        const std::size_t size = property.Bytes.size();
        const std::size_t from = std::size_t{request.Offset} * 4;
        if (from > size) {
            item.Failed = true; // BadValue
            return item;
        }
        const std::size_t length =
            std::min<std::size_t>(size - from, std::size_t{request.Length} * 4);
        item.Value = {property.Type, property.Format, property.Bytes.substr(from, length)};
        item.BytesAfter = static_cast<std::uint32_t>(size - from - length);
        return item;
    }

    TClipboardTransfer& transfer_;
    std::map<TXAtom, TProperty> properties_;
    std::map<TXAtom, bool> exists_;
    std::deque<TItem> stream_;
    bool failNext_ = false;
};
