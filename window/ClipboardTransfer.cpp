// The X11 selection protocol as the program that asks for the text plays it.
#include "ClipboardTransfer.h"

#include <algorithm>
#include <cstring>
#include <utility>

TClipboardTransfer::TClipboardTransfer(TTransferAtoms atoms, std::uint64_t ceiling)
    : atoms_(std::move(atoms)), ceiling_(ceiling) {
    TTransferRequest ask;
    ask.Kind = TTransferRequest::TKind::Convert;
    ask.Target = atoms_.Targets;
    ask.Property = atoms_.TargetsProperty;
    requests_.push_back(ask);
}

std::vector<TTransferRequest> TClipboardTransfer::TakeRequests() {
    return std::exchange(requests_, {});
}

void TClipboardTransfer::SelectionNotified(TXAtom target, TXAtom property) {
    if (step_ == TStep::Targets && target == atoms_.Targets) {
        if (property == atoms_.TargetsProperty) {
            step_ = TStep::TargetsFetch;
            Fetch(atoms_.TargetsProperty);
        } else {
            // A holder that names no targets may still hand text over: every text target is
            // asked for in turn.
            toAsk_ = atoms_.TextTargets;
            AskForText();
        }
    } else if (step_ == TStep::Text && target == asked_) {
        if (property == atoms_.TextProperty) {
            step_ = TStep::Fetch;
            Fetch(atoms_.TextProperty);
        } else {
            // Refused in this target: the next one it may give.
            AskForText();
        }
    }
    // Any other answer is to nothing this transfer asked, or to a question asked before.
}

void TClipboardTransfer::PropertyChanged(TXAtom property, bool deleted) {
    if (property != atoms_.TextProperty) {
        return;
    }
    switch (step_) {
    case TStep::Fetch:
        // The text changed while it was being fetched: what came may be part old, part new, and
        // a part it replaced is lost.
        if (incremental_) {
            Disturbed();
        } else {
            End(TTransferOutcome::Incomplete, true);
        }
        break;
    case TStep::AwaitDelete:
        if (deleted) {
            step_ = TStep::AwaitPart;
        } else {
            // The holder wrote the next part before the last was taken away, over it or over a
            // part not yet seen.
            Disturbed();
        }
        break;
    case TStep::AwaitPart:
        if (deleted) {
            // Nothing was there to delete but what another program took.
            Disturbed();
        } else {
            step_ = TStep::Fetch;
            Fetch(atoms_.TextProperty);
        }
        break;
    case TStep::Drain:
        if (!deleted) {
            Look();
        }
        break;
    case TStep::Targets:
    case TStep::TargetsFetch:
    case TStep::Text:
    case TStep::Ended:
        // The holder writes the text before it answers; what it wrote then is fetched after.
        break;
    }
}

void TClipboardTransfer::Fetched(const TPropertyReply& reply) {
    if (!fetching_) {
        return;
    }
    fetching_ = false;
    switch (step_) {
    case TStep::TargetsFetch:
        ChooseTargets(reply);
        break;
    case TStep::Fetch:
        TextFetched(reply);
        break;
    case TStep::Drain:
        DrainFetched(reply);
        break;
    default:
        break;
    }
}

void TClipboardTransfer::FetchFailed() {
    if (!fetching_) {
        return;
    }
    fetching_ = false;
    if (step_ == TStep::TargetsFetch) {
        // Named no targets that can be read: every text target is asked for in turn.
        toAsk_ = atoms_.TextTargets;
        AskForText();
    } else if (step_ == TStep::Fetch) {
        // The property went, or shrank, between two fetches of it.
        if (incremental_) {
            Disturbed();
        } else {
            End(fetched_ > 0 ? TTransferOutcome::Incomplete : TTransferOutcome::NotHandedOver,
                fetched_ > 0);
        }
    } else if (step_ == TStep::Drain) {
        looking_ = false;
        Look();
    }
}

void TClipboardTransfer::OwnerChanged(bool gone) {
    if (outcome_ == TTransferOutcome::Running) {
        End(gone ? TTransferOutcome::NotHandedOver : TTransferOutcome::Changed);
    }
}

void TClipboardTransfer::Silence() {
    if (outcome_ == TTransferOutcome::Running) {
        // A holder gone silent while its rest was drained did hand over a text, not a whole one.
        End(step_ == TStep::Drain ? TTransferOutcome::Incomplete : TTransferOutcome::NotHandedOver);
    }
}

void TClipboardTransfer::AskForText() {
    if (toAsk_.empty()) {
        End(TTransferOutcome::NoText);
        return;
    }
    asked_ = toAsk_.front();
    toAsk_.erase(toAsk_.begin());
    step_ = TStep::Text;
    TTransferRequest ask;
    ask.Kind = TTransferRequest::TKind::Convert;
    ask.Target = asked_;
    ask.Property = atoms_.TextProperty;
    requests_.push_back(ask);
}

void TClipboardTransfer::ChooseTargets(const TPropertyReply& reply) {
    Remove(atoms_.TargetsProperty);
    if (reply.Format != 32 || reply.Type == 0 || reply.Type == atoms_.Incr) {
        // No list that can be read here: every text target is asked for in turn.
        toAsk_ = atoms_.TextTargets;
        AskForText();
        return;
    }
    const std::size_t count = reply.Length / sizeof(TXAtom);
    std::vector<TXAtom> offered(count);
    if (count > 0) {
        std::memcpy(offered.data(), reply.Value, count * sizeof(TXAtom));
    }
    toAsk_.clear();
    for (const TXAtom target : atoms_.TextTargets) {
        if (target != 0 && std::find(offered.begin(), offered.end(), target) != offered.end()) {
            toAsk_.push_back(target);
        }
    }
    AskForText();
}

void TClipboardTransfer::TextFetched(const TPropertyReply& reply) {
    // The X server gives no more than was asked for, and whole units, some, while more is left; a
    // reply that says otherwise is not the property.
    if (reply.Length > FetchedBytes ||
        (reply.BytesAfter > 0 && (reply.Length == 0 || reply.Length % 4 != 0))) {
        End(TTransferOutcome::Incomplete);
        return;
    }
    if (fetched_ == 0) {
        if (reply.Format == 0) {
            // Said it had written the text, or that a part was there, and nothing is.
            if (incremental_) {
                Disturbed();
            } else {
                End(TTransferOutcome::NotHandedOver);
            }
            return;
        }
        if (reply.Type == atoms_.Incr) {
            if (incremental_ || reply.Format != 32) {
                if (incremental_) {
                    Disturbed();
                } else {
                    End(TTransferOutcome::Incomplete);
                }
                return;
            }
            // Parts to come; the value, when there is one, is the least the text will take.
            incremental_ = true;
            if (reply.Length >= sizeof(std::uint32_t)) {
                std::uint32_t least = 0;
                std::memcpy(&least, reply.Value, sizeof least);
                announced_ = least;
            }
            if (announced_ > ceiling_) {
                End(TTransferOutcome::TooLong);
                return;
            }
            Remove(atoms_.TextProperty);
            step_ = TStep::AwaitDelete;
            return;
        }
        partType_ = reply.Type;
        partFormat_ = reply.Format;
        const bool empty = reply.Length == 0 && reply.BytesAfter == 0;
        if (!typed_) {
            if (std::find(atoms_.TextTypes.begin(), atoms_.TextTypes.end(), reply.Type) ==
                    atoms_.TextTypes.end() ||
                reply.Format != 8) {
                End(TTransferOutcome::NotText);
                return;
            }
            typed_ = true;
            type_ = reply.Type;
            format_ = reply.Format;
        } else if (!empty && (reply.Type != type_ || reply.Format != format_)) {
            // A part of another kind than the first: not the same text.
            Disturbed();
            return;
        }
    } else if (reply.Type != partType_ || reply.Format != partFormat_) {
        // Another property in the place of the one being fetched.
        if (incremental_) {
            Disturbed();
        } else {
            End(TTransferOutcome::Incomplete, true);
        }
        return;
    }
    if (reply.Length > ceiling_ - std::min(bytes_, ceiling_)) {
        End(TTransferOutcome::TooLong);
        return;
    }
    if (reply.Length > 0) {
        // Small parts go together while they fit, so that the parts kept take about the text's
        // own room, and none is copied twice.
        if (parts_.empty() || parts_.back().size() + reply.Length > parts_.back().capacity()) {
            parts_.emplace_back();
            parts_.back().reserve(std::max<std::size_t>(reply.Length, FetchedBytes));
        }
        parts_.back().append(reply.Value, reply.Length);
        bytes_ += reply.Length;
        fetched_ += static_cast<std::uint32_t>(reply.Length);
    }
    if (reply.BytesAfter > 0) {
        TTransferRequest more;
        more.Kind = TTransferRequest::TKind::Fetch;
        more.Property = atoms_.TextProperty;
        more.Offset = fetched_ / 4;
        more.Length = FetchedBytes / 4;
        requests_.push_back(more);
        fetching_ = true;
        return;
    }
    PartWhole();
}

void TClipboardTransfer::PartWhole() {
    // The property is taken away once read: that tells a holder that hands its text over in parts
    // to write the next one.
    Remove(atoms_.TextProperty);
    if (!incremental_) {
        End(TTransferOutcome::Text);
    } else if (fetched_ == 0) {
        // An empty part ends a text handed over in parts; it is whole only if it is as long as the
        // holder said it would be at the least.
        if (bytes_ < announced_) {
            End(TTransferOutcome::Incomplete, true);
        } else {
            End(TTransferOutcome::Text);
        }
    } else {
        step_ = TStep::AwaitDelete;
    }
}

void TClipboardTransfer::Disturbed() {
    parts_ = {};
    step_ = TStep::Drain;
    // A part may be there already, waiting to be taken away.
    Look();
}

void TClipboardTransfer::Look() {
    lookWanted_ = true;
    if (fetching_) {
        return; // once the reply that is out has come
    }
    lookWanted_ = false;
    looking_ = true;
    // Its length alone: nothing of it is kept.
    TTransferRequest look;
    look.Kind = TTransferRequest::TKind::Fetch;
    look.Property = atoms_.TextProperty;
    requests_.push_back(look);
    fetching_ = true;
}

void TClipboardTransfer::DrainFetched(const TPropertyReply& reply) {
    if (std::exchange(looking_, false)) {
        if (reply.Format != 0 && reply.Length == 0 && reply.BytesAfter == 0) {
            // The empty part: the holder is done, and ready for the next request.
            Remove(atoms_.TextProperty);
            End(TTransferOutcome::Incomplete, true);
            return;
        }
        if (reply.Format != 0) {
            drained_ += reply.Length + reply.BytesAfter;
            if (drained_ > ceiling_) {
                End(TTransferOutcome::Incomplete);
                return;
            }
            Remove(atoms_.TextProperty);
        }
    }
    // A reply to what was asked before the parts came out of turn tells nothing of them.
    if (std::exchange(lookWanted_, false)) {
        Look();
    }
}

void TClipboardTransfer::Fetch(TXAtom property) {
    fetched_ = 0;
    TTransferRequest fetch;
    fetch.Kind = TTransferRequest::TKind::Fetch;
    fetch.Property = property;
    fetch.Offset = 0;
    fetch.Length = FetchedBytes / 4;
    requests_.push_back(fetch);
    fetching_ = true;
}

void TClipboardTransfer::Remove(TXAtom property) {
    TTransferRequest remove;
    remove.Kind = TTransferRequest::TKind::Delete;
    remove.Property = property;
    requests_.push_back(remove);
}

void TClipboardTransfer::End(TTransferOutcome outcome, bool retryable) {
    outcome_ = outcome;
    retryable_ = retryable;
    step_ = TStep::Ended;
    fetching_ = false;
    if (outcome != TTransferOutcome::Text) {
        // Nothing of a text that did not come whole is kept.
        parts_ = {};
    }
}
