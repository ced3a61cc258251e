#pragma once
/// A short text held inside its row, for the rows that are read by the million (the ledger, the
/// ledger of paid amounts): no heap part, so a vector of rows is one block of memory.
///
/// The text is UTF-8 and holds at most `Capacity` bytes. Building one from a longer text cuts it
/// at a character boundary, which is right for a label; a key that must not be cut is checked
/// with `fits` first, and its reader reports an error instead.

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace drf::tables {

template <std::size_t Capacity> class FixedText
{
    static_assert(Capacity > 0 && Capacity < 256, "the length is kept in one byte");

public:
    static constexpr std::size_t capacity = Capacity;

    constexpr FixedText() = default;
    /// The text, cut at a character boundary when it is longer than the capacity.
    FixedText(std::string_view utf8) // NOLINT: a text converts naturally
    {
        assign(utf8);
    }
    FixedText(const char* utf8)
        : FixedText(std::string_view(utf8))
    {}
    FixedText(const std::string& utf8)
        : FixedText(std::string_view(utf8))
    {}

    /// True when `utf8` is kept whole.
    static constexpr bool fits(std::string_view utf8) { return utf8.size() <= Capacity; }

    void assign(std::string_view utf8)
    {
        std::size_t size = utf8.size();
        if (size > Capacity) {
            size = Capacity;
            while (size > 0 && (static_cast<unsigned char>(utf8[size]) & 0xC0) == 0x80)
                --size;
        }
        if (size > 0) // an empty view may hold no address at all
            std::memcpy(bytes_.data(), utf8.data(), size);
        size_ = static_cast<std::uint8_t>(size);
    }

    std::string_view view() const { return {bytes_.data(), size_}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); } // NOLINT: reads as a text wherever one is taken
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

    template <std::size_t Other> bool operator==(const FixedText<Other>& other) const
    {
        return view() == other.view();
    }
    template <std::size_t Other> auto operator<=>(const FixedText<Other>& other) const
    {
        return view() <=> other.view();
    }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

private:
    std::array<char, Capacity> bytes_{};
    std::uint8_t size_ = 0;
};

} // namespace drf::tables
