// The intersection of two lists at once, and its result line.
#include "Intersection.h"

#include "IntText.h"
#include "IntersectionRun.h"

bool BuildIntersection(const TIntList& first, const TIntList& second, TIntList& matches,
                       TIntList& result) {
    // The working list goes first, as the run would drop it anyway: its nodes' memory then
    // serves the new ones.
    ClearList(matches);
    // A workspace for short lists is kept for the next call: made afresh, its table alone would
    // cost more than the run's work on them. One for long lists goes back to the system.
    constexpr std::size_t KeptSpaceBytes = std::size_t{256} << 10;
    thread_local TIntersectionSpace space;
    const auto release = [] {
        if (space.Bytes() > KeptSpaceBytes) {
            space.Release();
        }
    };
    try {
        TIntersectionRun run(first, second, MatchesCeiling, space);
        const bool found = run.Finish(matches, result);
        release();
        return found;
    } catch (...) {
        release();
        throw;
    }
}

std::string ResultText(bool found, const TIntList& result) {
    if (!found) {
        return std::string(NoCommonText);
    }
    // Sized first: the line of a long result is tens of megabytes, which growing by doubling
    // would copy again and again.
    std::size_t length = ResultPrefix.size();
    for (std::int32_t value : Values(result)) {
        length += DecimalLength(value);
    }
    std::string text;
    text.reserve(length);
    text.append(ResultPrefix);
    for (std::int32_t value : Values(result)) {
        AppendDecimalText(text, value);
    }
    return text;
}
