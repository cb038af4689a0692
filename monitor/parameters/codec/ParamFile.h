// The parameter file (.CFG): a 512-byte header (a data-file header record of which only
// bytes 16-19 mean something here: model code, sub-code, version major and minor), the
// 4320-byte parameter image and, for sets of version 1.16 and later, formula records 0-5.
// Not to be confused with the port settings file Comm.CFG, which shares the extension.
#pragma once

#include "monitor/parameters/codec/ParamImage.h"
#include "monitor/parameters/codec/ParamSheet.h"

#include <QString>

#include <array>
#include <cstdint>

namespace vx::monitor::params {

inline constexpr int kCfgHeaderSize = 512;
inline constexpr int kCfgFileSizeOld = kCfgHeaderSize + kImageSize;                   // 4832
inline constexpr int kCfgFormulaRecordsInFile = 6;
inline constexpr int kCfgFileSizeFormulas = kCfgFileSizeOld + 6 * kFormulaRecordSize; // 5588

using CfgHeader = std::array<std::uint8_t, kCfgHeaderSize>;

namespace CfgHeaderByte {
inline constexpr int ModelCode = 16;
inline constexpr int ModelSubCode = 17;
inline constexpr int VersionMajor = 18;
inline constexpr int VersionMinor = 19;
} // namespace CfgHeaderByte

// The program-wide parameter data that outlives the editor window: the header of the last
// file read (written back into the next file), the image and the formula records. The image
// and the records are the ones the download sends.
struct ParamData {
    CfgHeader& header;
    ParamImage& image;
    FormulaRecords& formulas;
};

// The program's header record of parameter files: zero until a file has been read, then the
// header of the last file read, written back into every file saved.
CfgHeader& programCfgHeader();

struct FileResult {
    bool ok = true;
    QString message; // "[number]description" when not ok
};

// Model code of a channel count: 4 -> 4, 6 -> 1, 12 -> 2, anything else 0.
int modelCodeOfChannels(int channels);
// Channel count of a model code: 0 -> 2, 1 -> 6, 2 -> 12, 4 -> 4; nullopt otherwise.
std::optional<int> channelsOfModelCode(int code);

// Stamps the header (model code, version in hundredths rounded half to even), encodes the
// sheet into the image as that version and writes header, image and (from version 1.16 as
// stamped) formula records 0-5 in place: a longer existing file keeps its bytes beyond the
// ones written. A failure gives "[n]description".
FileResult writeParamFile(const QString& path, const ParamSheet& sheet, ParamData data);

// Reads a parameter file: the set's channel count and version come from its header, then the
// decoder fills the sheet. The whole file is read into temporaries first: a missing file, a
// read error, a file shorter than its version needs (4832 bytes, 5588 from version 1.16) or
// a header that no parameter file has (a model code other than 0, 1, 2 and 4, a sub-code
// other than 0, hundredths of the version above 99: "[321]Not a parameter file") changes
// nothing (header, image, records, sheet) and gives "[n]description". A file longer than its
// version needs is read.
FileResult readParamFile(const QString& path, ParamSheet& sheet, ParamData data);

// What the reader takes from a file's bytes before anything changes: the set's channel count
// and version. A file shorter than its version needs, or with a header that no parameter
// file has, gives nullopt.
struct CfgFileInfo {
    std::optional<int> channels;
    double version = 0;
    bool formulas = false;
};
std::optional<CfgFileInfo> cfgFileInfo(const std::uint8_t* bytes, std::size_t size);

// The same for a file's bytes already in memory (size = the file's size, or at least the
// first 5588 bytes of it).
FileResult readParamBytes(const std::uint8_t* bytes, std::size_t size, ParamSheet& sheet, ParamData data);

// "[n]description" for an errno value.
QString fileErrorMessage(int errnoValue);
// The message for a file shorter than a parameter file of its version.
QString shortFileMessage();
// The message for a file whose header no parameter file has.
QString notParameterFileMessage();

} // namespace vx::monitor::params
