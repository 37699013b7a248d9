#pragma once

#include "IntList.h"

// The intersection worked out the slow, obvious way: every element of first against every
// element of second, then every entry of matches against all the entries after it. The fast
// method must agree with it in every list and in the report.
inline bool ReferenceIntersection(const TIntList& first, const TIntList& second, TIntList& matches,
                                  TIntList& result) {
    ClearList(matches);
    for (const TNode* a = first.First; a != nullptr; a = a->Next) {
        for (const TNode* b = second.First; b != nullptr; b = b->Next) {
            if (a->Value == b->Value) {
                AppendValue(matches, a->Value);
            }
        }
    }
    if (!matches.Started) {
        return false;
    }
    ClearList(result);
    for (const TNode* p = matches.First; p != nullptr; p = p->Next) {
        bool later = false;
        for (const TNode* q = p->Next; q != nullptr; q = q->Next) {
            if (q->Value == p->Value) {
                later = true;
            }
        }
        if (!later) {
            AppendValue(result, p->Value);
        }
    }
    return true;
}
