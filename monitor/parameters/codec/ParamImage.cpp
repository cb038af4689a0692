/*
 * Reads and writes the parameter image's little-endian words, 32-bit values and single reals, and
 * turns recorder text bytes into QStrings and back. Bytes that code page 949 cannot decode and
 * re-encode to the same bytes become private-use characters, so that encoding gives the original
 * bytes again. Name fields hold one text byte per two-byte slot. Formula fields hold the text's
 * bytes swapped in pairs.
 */
#include "monitor/parameters/codec/ParamImage.h"

#include "platform/text/ByteText.h"

#include <cstring>
#include <string>

namespace vx::monitor::params {

std::uint16_t getWord(const std::uint8_t* p)
{
    // Low byte first: {0x34, 0x12} gives 0x1234.
    return std::uint16_t(p[0] | (p[1] << 8));
}

void putWord(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v & 0xFF);
    p[1] = std::uint8_t(v >> 8);
}

std::uint32_t getLong(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
           | (std::uint32_t(p[3]) << 24);
}

void putLong(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t((v >> (8 * i)) & 0xFF);
}

float getReal(const std::uint8_t* p)
{
    const std::uint32_t bits = getLong(p);
    float f;
    // The bits are copied unchanged, so a NaN or infinity pattern reads back as it was stored.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void putReal(std::uint8_t* p, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putLong(p, bits);
}

namespace {

constexpr char16_t kRawByteBase = 0xF700; // U+F780..U+F7FF stand for the bytes 0x80..0xFF

} // namespace

QString textFromRecorderBytes(std::string_view bytes)
{
    // Padding NULs are dropped before decoding, so a zero-filled field reads as an empty text.
    while (!bytes.empty() && bytes.back() == '\0')
        bytes.remove_suffix(1);
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return vx::textFromBytes(bytes);
    if (const auto decoded = vx::fromCp949(bytes)) {
        const auto back = vx::toCp949(*decoded);
        // The decoded text is used only when it encodes back to exactly these bytes. Otherwise
        // each byte b of 0x80 or above becomes U+F700+b, so 0xB0 becomes U+F7B0.
        if (back && *back == bytes)
            return *decoded;
    }
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(QChar(b < 0x80 ? char16_t(b) : char16_t(kRawByteBase + b)));
    }
    return out;
}

std::string recorderBytesFromText(const QString& text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out.push_back(char(u));
            continue;
        }
        // These characters turn back into their own byte, which keeps undecodable text unchanged
        // through a decode and encode.
        if (u >= kRawByteBase + 0x80 && u <= kRawByteBase + 0xFF) {
            out.push_back(char(u - kRawByteBase));
            continue;
        }
        qsizetype len = 1;
        // A surrogate pair is encoded as one character, and i then skips its second half.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            len = 2;
        const auto cp = vx::toCp949(text.mid(i, len));
        if (cp && !cp->empty())
            out += *cp;
        else
            out.push_back('?');
        i += len - 1;
    }
    return out;
}

void putNameText(std::uint8_t* p, int chars, const QString& text)
{
    const std::string b = recorderBytesFromText(text);
    for (int i = 0; i < chars; ++i) {
        // Bytes past `chars` are cut off and missing ones are zero-filled. The second byte of each
        // slot is always zero.
        p[2 * i] = i < int(b.size()) ? std::uint8_t(b[std::size_t(i)]) : 0;
        p[2 * i + 1] = 0;
    }
}

QString getNameText(const std::uint8_t* p, int chars)
{
    std::string b;
    for (int i = 0; i < chars; ++i)
        b.push_back(char(p[2 * i]));
    return textFromRecorderBytes(b);
}

void putFormulaText(std::uint8_t* p, int chars, const QString& text)
{
    const std::string b = recorderBytesFromText(text);
    auto at = [&](int i) { return i < int(b.size()) ? std::uint8_t(b[std::size_t(i)]) : std::uint8_t(0); };
    for (int j = 0; j < chars / 2; ++j) {
        // The text "AB" is stored as 'B','A'.
        p[2 * j] = at(2 * j + 1);
        p[2 * j + 1] = at(2 * j);
    }
}

QString getFormulaText(const std::uint8_t* p, int chars)
{
    std::string b;
    for (int j = 0; j < chars / 2; ++j) {
        // This swaps each pair back, undoing putFormulaText.
        b.push_back(char(p[2 * j + 1]));
        b.push_back(char(p[2 * j]));
    }
    return textFromRecorderBytes(b);
}

QString withoutTrailingNuls(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).unicode() == 0)
        --n;
    return text.left(n);
}

} // namespace vx::monitor::params
