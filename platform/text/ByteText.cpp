#include "platform/text/ByteText.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace vx {

namespace {

// One converter per direction and thread, opened on first use: iconv_open is far from
// free and a converter may not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    enum class Stop { Done, Invalid, Truncated };

    // Converts `in` onto the end of `out`. On an invalid or truncated sequence the input
    // pointer is left at its first byte and the converter reset for a fresh start.
    Stop run(const char*& in, std::size_t& inLeft, std::string& out)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[1024];
        while (inLeft > 0) {
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            char* src = const_cast<char*>(in);
            const std::size_t rc = iconv(cd_, &src, &inLeft, &dst, &dstLeft);
            const int err = errno;
            out.append(buf, static_cast<std::size_t>(dst - buf));
            in = src;
            if (rc == static_cast<std::size_t>(-1)) {
                if (err == E2BIG)
                    continue;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                return err == EINVAL ? Stop::Truncated : Stop::Invalid;
            }
        }
        // Flush any shift state (none for these code pages, but harmless).
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        return Stop::Done;
    }

private:
    iconv_t cd_;
};

Converter& cp949ToUtf8()
{
    thread_local Converter c("UTF-8", "CP949");
    return c;
}

Converter& utf8ToCp949()
{
    thread_local Converter c("CP949", "UTF-8");
    return c;
}

QString fromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QString textFromBytes(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString textFromBytes(const char* data, std::size_t size)
{
    return textFromBytes(std::string_view(data, size));
}

std::string bytesFromText(const QString& text)
{
    std::string out;
    out.resize(static_cast<std::size_t>(text.size()));
    const QChar* in = text.constData();
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(in[i].unicode() & 0xFF);
    return out;
}

std::optional<QString> fromCp949(std::string_view bytes)
{
    Converter& c = cp949ToUtf8();
    if (!c.valid())
        return std::nullopt;
    // One trailing space keeps the converter from reading outside the input on an
    // unassigned two-byte code at its end; it is taken off again.
    std::string copy(bytes);
    copy.push_back(' ');
    std::string utf8;
    const char* in = copy.data();
    std::size_t left = copy.size();
    if (c.run(in, left, utf8) != Converter::Stop::Done || utf8.empty() || utf8.back() != ' ')
        return std::nullopt;
    utf8.pop_back();
    return fromUtf8(utf8);
}

std::optional<std::string> toCp949(const QString& text)
{
    // A lone surrogate has no Unicode scalar value; refuse it rather than let the UTF-8
    // step turn it into a replacement character.
    const QChar* p = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (p[i].isHighSurrogate() && i + 1 < text.size() && p[i + 1].isLowSurrogate())
            ++i;
        else if (p[i].isSurrogate())
            return std::nullopt;
    }
    Converter& c = utf8ToCp949();
    if (!c.valid())
        return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    std::string out;
    const char* in = utf8.constData();
    std::size_t left = static_cast<std::size_t>(utf8.size());
    if (c.run(in, left, out) != Converter::Stop::Done)
        return std::nullopt;
    return out;
}

namespace {

// Code page 949: a byte 0x81-0xFE leads a two-byte character whose second byte lies in
// 0x41-0x5A, 0x61-0x7A or 0x81-0xFE. Such a pair is one character even when no character
// is assigned to it.
bool cp949Lead(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool cp949Trail(unsigned char b)
{
    return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

} // namespace

QString displayFromCp949(std::string_view bytes)
{
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    // Plain ASCII is the same in code page 949: the labels and numbers of every picture
    // need no converter.
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    Converter& c = cp949ToUtf8();
    if (!c.valid())
        return QString(static_cast<qsizetype>(bytes.size()), QChar::ReplacementCharacter);
    // The converter is never given an input that ends in a two-byte code (on an unassigned
    // one there it reads outside the input) and is never trusted to say where a bad code
    // starts (on an unassigned pair it has already stepped past it): every call gets one
    // trailing space, taken off again.
    auto convert = [&c](std::string_view part, std::string& out) {
        std::string copy(part);
        copy.push_back(' ');
        const char* in = copy.data();
        std::size_t left = copy.size();
        std::string got;
        if (c.run(in, left, got) != Converter::Stop::Done || got.empty() || got.back() != ' ')
            return false;
        got.pop_back();
        out += got;
        return true;
    };
    std::string utf8;
    if (convert(bytes, utf8))
        return fromUtf8(utf8);
    // Something does not convert: character by character, one replacement for each
    // character that does not, and the text goes on. An unassigned pair is one character
    // (its second byte may look like a lead byte and must not swallow the next one).
    utf8.clear();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t n
            = (cp949Lead(b) && i + 1 < bytes.size() && cp949Trail(static_cast<unsigned char>(bytes[i + 1]))) ? 2 : 1;
        if (!convert(bytes.substr(i, n), utf8))
            utf8 += "\xEF\xBF\xBD"; // U+FFFD
        i += n;
    }
    return fromUtf8(utf8);
}

} // namespace vx
