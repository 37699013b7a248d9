// A list's values as decimal text, a part at a time.
#include "ListText.h"

#include "IntText.h"

std::size_t AppendDecimalTexts(const TNode*& node, std::size_t count, std::string& out,
                               char after) {
    std::size_t written = 0;
    for (; written < count && node != nullptr; ++written, node = node->Next) {
        AppendDecimalText(out, node->Value);
        if (after != '\0') {
            out.push_back(after);
        }
    }
    return written;
}
