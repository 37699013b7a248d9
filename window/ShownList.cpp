// A list and its line, changed together.
#include "ShownList.h"

#include "IntText.h"
#include "Utf8.h"

void TShownList::Append(std::int32_t value) const {
    const std::string digits = DecimalText(value);
    // The room first: once the node is linked, nothing may fail.
    Display->MakeRoom(static_cast<qsizetype>(digits.size()));
    AppendValue(List, value);
    ++Length;
    Display->AppendCaption(digits);
}

void TShownList::AppendAll(TIntList& tail, std::size_t count,
                           TCaptionBuilder& caption) const noexcept {
    AppendList(List, tail);
    Length += count;
    caption.ShowIn(*Display);
}

void TShownList::Clear(const std::function<void(TIntList&)>& drop) const {
    // The nodes of a long list may take a while to free; the list is empty at once.
    drop(List);
    Length = 0;
    Display->SetCaption(QString());
}
