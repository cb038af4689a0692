// Random settings-file contents for the readers' robustness tests: lines of printable
// text, random bytes, NULs, invalid UTF-8 and code page 949 (whole and cut) pairs, very long
// lines, lone CRs and empty lines, with CRLF or LF ends and sometimes no last end.
#pragma once

#include "tests/support/Mutate.h"

#include <QByteArray>
#include <QList>

namespace vx::test {

inline QByteArray randomLine(Mutator& m)
{
    static const char* const kPieces[] = {"O", "X", "O\t", "\tx", "COM3", "38400", "N", "Yes", "min", "1", "-7.5",
                                          "1e400", "nan", "\xB1\xE2\xB7\xCF", "\xB1", "\xC0\xAF", "\xED\xA0\x80",
                                          "\xFF\xFE", "\xEA\xB8\xB0", "\x80", "\r", "\t\t", "/dev/ttyS0"};
    QByteArray line;
    switch (m.below(8)) {
    case 0: return line; // empty
    case 1: { const Bytes b = m.randomBytes(m.below(40)); return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())).replace('\n', 'n'); }
    case 2: // now and then a very long line
        if (m.chance(10))
            return QByteArray(qsizetype(100000 + m.below(200000)), char('A' + m.below(26)));
        return QByteArray(qsizetype(200 + m.below(2000)), char('A' + m.below(26)));
    case 3: return QByteArray(qsizetype(1 + m.below(5)), '\0');
    default:
        for (std::size_t k = 0, n = 1 + m.below(4); k < n; ++k)
            line += kPieces[m.below(sizeof kPieces / sizeof *kPieces)];
        return line;
    }
}

// The file's bytes and the line count a reader that splits at LF must see.
struct LinesFile {
    QByteArray bytes;
    int lines = 0;
};

inline LinesFile randomLinesFile(Mutator& m, int typicalLines)
{
    LinesFile f;
    const int n = m.chance(20) ? int(m.below(std::size_t(typicalLines) + 1)) : typicalLines + int(m.below(4)) - 1;
    for (int i = 0; i < n; ++i) {
        f.bytes += randomLine(m);
        const bool last = i + 1 == n;
        if (last && m.chance(30))
            break; // no end after the last line
        f.bytes += m.chance(50) ? "\r\n" : "\n";
    }
    f.lines = int(f.bytes.count('\n')) + (f.bytes.isEmpty() || f.bytes.endsWith('\n') ? 0 : 1);
    return f;
}

} // namespace vx::test
