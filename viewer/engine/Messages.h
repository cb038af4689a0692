// Message texts of the viewer's data engine, shown by the windows exactly as they stand.
#pragma once

#include <string_view>

namespace vx::viewer {

inline constexpr std::string_view kMsgSelectedFileConfirm = "Selected file confirm, retry!!";
inline constexpr std::string_view kMsgAbnormalFile = "Failed to read file, Abnormal file type!!";
inline constexpr std::string_view kMsgTooBigSingle
    = "Due to big size, can not open it.\n Please use it again after file separation by VX300 data sampler.";
inline constexpr std::string_view kMsgTooBigMerge = "Selected file is too big to open.\n Please select it again.";
inline constexpr std::string_view kMsgFileCreationFailed = "Fail File Creation!. Call to Administrator";

// Result codes of an open (mdlViewProcess::m_nErrorCode).
enum OpenError : int {
    kOpenOk = 0,
    kOpenTooSmall = 1,     // single open: below 512 bytes; merge: first listed file unreadable
    kOpenAbnormal = 2,     // cannot be read whole, 512 bytes, or not 512 + 64n bytes
    kOpenTooBig = 3,       // the records do not fit in memory (one file)
    kOpenTooBigMerge = 4,  // the records do not fit in memory (two or more files listed)
};

// The message the view shows for a failed single open (Open command); empty for 0.
constexpr std::string_view openErrorMessage(int code)
{
    switch (code) {
    case kOpenTooSmall: return kMsgSelectedFileConfirm;
    case kOpenAbnormal: return kMsgAbnormalFile;
    case kOpenTooBig: return kMsgTooBigSingle;
    case kOpenTooBigMerge: return kMsgTooBigMerge;
    default: return {};
    }
}

// The message the view shows for a failed merge (Multi-File Open command); empty for 0.
constexpr std::string_view mergeErrorMessage(int code)
{
    switch (code) {
    case kOpenTooSmall:
    case kOpenAbnormal: return kMsgAbnormalFile;
    case kOpenTooBig: return kMsgTooBigSingle;
    case kOpenTooBigMerge: return kMsgTooBigMerge;
    default: return {};
    }
}

} // namespace vx::viewer
