#include "ShownList.h"

#include "IntText.h"
#include "Utf8.h"

void TShownList::Append(std::int32_t value) const {
    const QString digits = FromUtf8(DecimalText(value));
    // The room first: once the node is linked, nothing may fail.
    Display->MakeRoom(digits.size());
    AppendValue(List, value);
    Display->AppendCaption(digits);
}
