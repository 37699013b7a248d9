// A list's decimal text in storage of its own.
#include "DigitText.h"

#include "SystemMemory.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Keeps the text in one buffer with a single owner: Append writes through Extend, which grows the
// buffer through Reserve, while moves and assignment hand it over whole.
TDigitText::TDigitText(const TDigitText& other) {
    Reserve(other.size_);
    Append(other.View());
}

TDigitText::TDigitText(TDigitText&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

// The parameter is already a copy or a moved value, so a failed copy leaves this text untouched;
// the old buffer goes with the parameter.
TDigitText& TDigitText::operator=(TDigitText other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
}

TDigitText::~TDigitText() {
    Release();
}

void TDigitText::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) {
        return;
    }
    const std::size_t bytes = LargeBufferBytes(capacity);
    auto* data = static_cast<char*>(LargeBuffer(bytes));
    if (size_ != 0) {
        std::memcpy(data, data_, size_);
    }
    // Released with its old capacity, so capacity_ may change only afterwards.
    ReleaseLargeBuffer(std::exchange(data_, data), capacity_);
    capacity_ = bytes;
}

char* TDigitText::Extend(std::size_t count) {
    // Full at 100, 10 more characters ask for 150, but 80 more ask for 180.
    if (size_ + count > capacity_) {
        // Grown by half again, so that appending costs the same at any length.
        Reserve(std::max(size_ + count, capacity_ + capacity_ / 2));
    }
    // Taken after Reserve, which may have moved the text.
    char* at = data_ + size_;
    size_ += count;
    return at;
}

void TDigitText::Append(std::string_view text) {
    if (!text.empty()) {
        std::memcpy(Extend(text.size()), text.data(), text.size());
    }
}

void TDigitText::Release() noexcept {
    ReleaseLargeBuffer(std::exchange(data_, nullptr), std::exchange(capacity_, 0));
    size_ = 0;
}
