// Texts the dialogs hand to the fixed-size channel fields (name 10 bytes, unit 6, scale
// limits 15): cut to the field, never in the middle of a two-byte code page 949 character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx::viewer {

inline constexpr std::size_t kNameField = 10;
inline constexpr std::size_t kUnitField = 6;
inline constexpr std::size_t kScaleField = 15;

inline std::string cutToField(std::string_view bytes, std::size_t maxBytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const std::size_t width = (c >= 0x81 && c <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
        if (i + width > maxBytes)
            break;
        i += width;
    }
    return std::string(bytes.substr(0, i));
}

} // namespace vx::viewer
