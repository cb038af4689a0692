// Texts that carry raw bytes, and the Korean code page of the recorders and resources.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// Raw recorder bytes as text: one character per byte (U+0000..U+00FF), NULs kept, so that
// the bytes come back unchanged through bytesFromText.
QString textFromBytes(std::string_view bytes);
QString textFromBytes(const char* data, std::size_t size);

// The low 8 bits of each character's code, one byte per character.
std::string bytesFromText(const QString& text);

// Code page 949 bytes to Unicode through iconv; nullopt when a byte sequence does not
// convert (the caller decides what to show).
std::optional<QString> fromCp949(std::string_view bytes);

// Unicode to code page 949 bytes through iconv; nullopt when a character has no form there.
std::optional<std::string> toCp949(const QString& text);

// For display: code page 949 bytes up to the first NUL, with bytes that do not convert
// shown as U+FFFD rather than dropped.
QString displayFromCp949(std::string_view bytes);

} // namespace vx
