#include "platform/text/ByteText.h"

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
    std::string utf8;
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    if (c.run(in, left, utf8) != Converter::Stop::Done)
        return std::nullopt;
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

QString displayFromCp949(std::string_view bytes)
{
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    Converter& c = cp949ToUtf8();
    if (!c.valid())
        return QString(static_cast<qsizetype>(bytes.size()), QChar::ReplacementCharacter);
    std::string utf8;
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    for (;;) {
        const Converter::Stop stop = c.run(in, left, utf8);
        if (stop == Converter::Stop::Done)
            break;
        utf8 += "\xEF\xBF\xBD"; // U+FFFD
        if (stop == Converter::Stop::Truncated)
            break;
        // Skip one byte only: the next one may start a good character.
        ++in;
        --left;
    }
    return fromUtf8(utf8);
}

} // namespace vx
