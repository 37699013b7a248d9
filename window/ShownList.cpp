#include "ShownList.h"

#include "IntText.h"
#include "Utf8.h"

#include <string>

void TShownList::Clear() const {
    ClearList(List);
    Display->SetCaption(QString());
}

void TShownList::Append(std::int32_t value) const {
    const QString digits = FromUtf8(DecimalText(value));
    AppendValue(List, value);
    Display->AppendCaption(digits);
}

void TShownList::Append(const std::vector<std::int32_t>& values) const {
    std::string digits;
    try {
        for (std::int32_t value : values) {
            AppendValue(List, value);
            AppendDecimalText(digits, value);
        }
    } catch (...) {
        Display->AppendCaption(FromUtf8(digits));
        throw;
    }
    Display->AppendCaption(FromUtf8(digits));
}
