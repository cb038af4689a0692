#include "monitor/parameters/codec/ParamFile.h"

#include "datafile/FileWrite.h"
#include "monitor/parameters/codec/ParamCodec.h"
#include "monitor/parameters/codec/ParamLists.h"
#include "platform/text/NumberText.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace vx::monitor::params {

namespace {

// The numbers and texts of the file errors users of the program know from its messages.
struct ErrorText {
    int number;
    const char* text;
};
constexpr ErrorText kFileNotFound{53, "File not found"};
constexpr ErrorText kDeviceIo{57, "Device I/O error"};
constexpr ErrorText kDiskFull{61, "Disk full"};
constexpr ErrorText kPastEnd{62, "Input past end of file"};
constexpr ErrorText kPermission{70, "Permission denied"};
constexpr ErrorText kAccess{75, "Path/File access error"};
constexpr ErrorText kPathNotFound{76, "Path not found"};
constexpr ErrorText kNotParameterFile{321, "Not a parameter file"};

// The version a set is saved as: hundredths rounded half to even, as the header holds it.
std::int64_t versionHundredths(double version)
{
    return vx::roundHalfEven(version * 100.0);
}

// A header the program can have written: a model code of a known channel count, sub-code 0,
// hundredths of the version 0-99. Anything else is some other file.
bool knownHeader(const std::uint8_t* h)
{
    return channelsOfModelCode(h[CfgHeaderByte::ModelCode]).has_value()
           && h[CfgHeaderByte::ModelSubCode] == 0 && h[CfgHeaderByte::VersionMinor] <= 99;
}

QString message(const ErrorText& e)
{
    return QStringLiteral("[%1]%2").arg(e.number).arg(QLatin1String(e.text));
}

} // namespace

CfgHeader& programCfgHeader()
{
    static CfgHeader header{};
    return header;
}

QString fileErrorMessage(int e)
{
    switch (e) {
    case ENOENT: return message(kFileNotFound);
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return message(kPathNotFound);
    case EACCES: case EPERM: case EROFS: case ETXTBSY: return message(kPermission);
    case ENOSPC: case EDQUOT: case EFBIG: return message(kDiskFull);
    case EIO: return message(kDeviceIo);
    default: return message(kAccess);
    }
}

QString shortFileMessage()
{
    return message(kPastEnd);
}

QString notParameterFileMessage()
{
    return message(kNotParameterFile);
}

int modelCodeOfChannels(int channels)
{
    switch (channels) {
    case 4: return 4;
    case 6: return 1;
    case 12: return 2;
    default: return 0;
    }
}

std::optional<int> channelsOfModelCode(int code)
{
    switch (code) {
    case 0: return 2;
    case 1: return 6;
    case 2: return 12;
    case 4: return 4;
    default: return std::nullopt;
    }
}

FileResult writeParamFile(const QString& path, const ParamSheet& sheet, ParamData data)
{
    data.header[CfgHeaderByte::ModelCode] = std::uint8_t(modelCodeOfChannels(sheet.gParamChCount));
    data.header[CfgHeaderByte::ModelSubCode] = 0;
    const std::int64_t v = versionHundredths(sheet.gParamVersion);
    data.header[CfgHeaderByte::VersionMajor] = std::uint8_t((v / 100) & 0xFF);
    data.header[CfgHeaderByte::VersionMinor] = std::uint8_t((v % 100) & 0xFF);
    // The file is read back as the version its header gives (1.157 from a firmware x.157
    // reads as 1.16): codes and formula records follow that version, not the unrounded one.
    const double fileVersion = double(v) / 100.0;
    sheetsToImage(sheet, data.image, data.formulas, fileVersion);

    const QByteArray native = QFile::encodeName(path);
    // In place, as the file was: a longer file keeps what lies beyond the bytes written.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return {false, fileErrorMessage(errno)};
    bool ok = datafile::writeFullyAt(fd, data.header.data(), data.header.size(), 0)
              && datafile::writeFullyAt(fd, data.image.data(), data.image.size(), kCfgHeaderSize);
    if (ok && hasFormulas(fileVersion)) {
        for (int i = 0; ok && i < kCfgFormulaRecordsInFile; ++i)
            ok = datafile::writeFullyAt(fd, data.formulas[std::size_t(i)].data(), kFormulaRecordSize,
                          kCfgFileSizeOld + i * kFormulaRecordSize);
    }
    const int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok)
        return {false, fileErrorMessage(errno)};
    if (!ok)
        return {false, fileErrorMessage(err)};
    return {};
}

FileResult readParamFile(const QString& path, ParamSheet& sheet, ParamData data)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {false, fileErrorMessage(errno)};
    std::vector<std::uint8_t> buf(kCfgFileSizeFormulas);
    std::size_t got = 0;
    int err = 0;
    while (got < buf.size()) {
        const ssize_t r = ::read(fd, buf.data() + got, buf.size() - got);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (r == 0)
            break;
        got += std::size_t(r);
    }
    ::close(fd);
    if (err)
        return {false, fileErrorMessage(err)};
    return readParamBytes(buf.data(), got, sheet, data);
}

std::optional<CfgFileInfo> cfgFileInfo(const std::uint8_t* h, std::size_t size)
{
    if (size < std::size_t(kCfgFileSizeOld) || !knownHeader(h))
        return std::nullopt;
    CfgFileInfo info;
    info.version = vx::leadingNumber(
        vx::versionText(h[CfgHeaderByte::VersionMajor], h[CfgHeaderByte::VersionMinor]));
    info.formulas = hasFormulas(info.version);
    if (info.formulas && size < std::size_t(kCfgFileSizeFormulas))
        return std::nullopt;
    // The model code is read as "code.subcode" rounded, as files have always been read.
    const QString modelText = QStringLiteral("%1.%2").arg(h[CfgHeaderByte::ModelCode]).arg(h[CfgHeaderByte::ModelSubCode]);
    info.channels = channelsOfModelCode(int(vx::wholeValue(modelText)));
    return info;
}

FileResult readParamBytes(const std::uint8_t* h, std::size_t got, ParamSheet& sheet, ParamData data)
{
    const auto info = cfgFileInfo(h, got);
    if (!info) {
        const bool foreign = got >= std::size_t(kCfgFileSizeOld) && !knownHeader(h);
        return {false, foreign ? notParameterFileMessage() : shortFileMessage()};
    }
    // Everything is there: only now does the set in memory change.
    std::copy_n(h, kCfgHeaderSize, data.header.begin());
    std::copy_n(h + kCfgHeaderSize, kImageSize, data.image.begin());
    if (info->formulas) {
        for (int i = 0; i < kCfgFormulaRecordsInFile; ++i)
            std::copy_n(h + kCfgFileSizeOld + i * kFormulaRecordSize, kFormulaRecordSize,
                        data.formulas[std::size_t(i)].begin());
    }
    if (info->channels)
        sheet.setChannelCount(*info->channels);
    sheet.gParamVersion = info->version;
    imageToSheets(sheet, data.image, data.formulas);
    return {};
}

} // namespace vx::monitor::params
