#pragma once

#include <cstddef>
#include <string_view>

// The decimal text of a list's values, one byte a character, in storage that grows in place: a list
// of ten million elements makes some seventy million characters. Storage of a megabyte and more
// is the system's large-page buffer (LargeBuffer), which it fills in a few hundred faults instead
// of tens of thousands as the text is written; less comes from the heap.
class TDigitText {
public:
    TDigitText() noexcept = default;
    TDigitText(const TDigitText& other);
    TDigitText(TDigitText&& other) noexcept;
    TDigitText& operator=(TDigitText other) noexcept;
    ~TDigitText();

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::size_t capacity() const noexcept { return capacity_; }
    std::string_view View() const noexcept { return {data_, size_}; }

    // Room for at least capacity characters in all. Throws std::bad_alloc when there is no memory
    // for it; the text is then as it was.
    void Reserve(std::size_t capacity);
    void Append(std::string_view text);
    // Makes room for count more characters at the end and returns where they go; the text counts
    // them from then on.
    char* Extend(std::size_t count);
    // Empties it and gives its storage back.
    void Release() noexcept;

    friend bool operator==(const TDigitText& a, const TDigitText& b) noexcept {
        return a.View() == b.View();
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
