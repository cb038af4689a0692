// The sampling run without any window: reads the input's records in order and copies the
// kept ones, unchanged and behind the input's 512 header bytes, into the output files of the
// run's mode. step() is one tick of the run (one record, then one tick past the last record,
// then the completing tick); runFor() does as many ticks as fit in a time slice, with the
// same outputs. Output files stay open between records and are closed when the run moves to
// another file or ends.
//
// The input is read in large blocks. Kept records that follow each other in the input are
// gathered into one stretch and copied from file to file by the system (as a file copy
// does), short stretches through a large write buffer; what is not yet written is written
// when the run moves to another block, another output or ends.
#pragma once

#include "sampler/SamplingFile.h"
#include "sampler/SamplingTime.h"

#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace vx::sampler {

struct RunSettings {
    Mode mode = Mode::Date;
    Seconds rangeStart = 0; // Select Interval Sampling: validated range (validateTimeRange)
    Seconds rangeEnd = 0;
    int interval = 0;       // Equal Interval Sampling: N > 0
    IntervalUnit unit = IntervalUnit::Seconds;
};

class RecordCopier {
public:
    RecordCopier() = default;
    ~RecordCopier();
    RecordCopier(const RecordCopier&) = delete;
    RecordCopier& operator=(const RecordCopier&) = delete;

    enum class StartResult { Started, CannotOpen, NotDataFile };

    // Opens the input, checks its signature line and reads its header. Nothing is written
    // and no file stays open unless the result is Started.
    StartResult start(const QString& inputPath, const RunSettings& settings);

    // One tick. Returns false on the completing tick (the run is then finished: the input and
    // the outputs are closed).
    bool step();

    // Ticks until the run completes or the slice has passed; true when it completed.
    bool runFor(std::chrono::nanoseconds slice);

    // Closes the input and flushes and closes the output at once (a run that is abandoned
    // keeps the records written so far).
    void finish();

    bool running() const { return m_nInputFd >= 0; }
    std::int64_t recordIndex() const { return m_nRecordIndex; }
    std::int64_t recordCount() const { return m_nRecordCount; }
    std::int64_t totalRecords() const { return m_nTotalRecords; }
    // The counter of the last tick that read a record: "index/count".
    QString counterText() const;

    // Losses of the run: records that did not reach their output file, the files concerned,
    // and whether the input could not be read to its end.
    std::int64_t lostRecords() const { return m_nLostRecords; }
    const QStringList& failedOutputs() const { return m_failedOutputs; }
    // Outputs not written because their path is the input file itself (a link to it).
    const QStringList& refusedOutputs() const { return m_refusedOutputs; }
    bool inputReadError() const { return m_bReadError; }
    const OutputName& outputName() const { return m_outputName; }
    std::int64_t writtenRecords() const { return m_nWriteCount; }

private:
    // The record at index, read with its block; nullptr when the input cannot give it.
    const std::uint8_t* recordAt(std::int64_t index);
    // Hands the records [first, first + n) of the current block (at records) to the run's
    // mode, as n ticks would; returns how many were taken (a range run stops after the
    // first record past its range).
    std::int64_t handleRecords(std::int64_t first, const std::uint8_t* records, std::int64_t n);
    // Keeps the consecutive records [first, end) for the current output name.
    void keepRecords(std::int64_t first, std::int64_t end);
    bool keepRecord(std::int64_t index);
    void setOutputName(const QString& suffix);
    bool flushStretch();
    bool flushBuffer();
    bool writeAll(const std::uint8_t* bytes, std::size_t size);
    void closeOutput();
    // The first failed write or flush of the open output: closes it, cuts it back to the
    // header and its whole records and counts every other record of it as lost. The output
    // takes no more records in this run.
    void failOutput();
    bool isInputFile(const QString& path) const;
    void markFailed(const QString& path);

    RunSettings m_settings;
    OutputName m_outputName;
    std::int64_t m_nRecordCount = 0;
    std::int64_t m_nTotalRecords = 0;
    int m_nInputFd = -1;
    std::int64_t m_nRecordIndex = 0;
    bool m_bHaveDay = false;
    std::uint32_t m_nPrevDayBits = 0; // date bits of the previous record (Date Sampling)
    int m_nDayNumber = 0;         // number of the current day file (Date Sampling)
    std::int64_t m_nWriteCount = 0; // records written
    Seconds m_firstTime = 0;
    Seconds m_intervalSum = 0;
    PackedSeconds m_seconds;
    std::array<std::uint8_t, 512> m_byHeader {};
    std::int64_t m_nCounterIndex = 0;
    std::int64_t m_nCounterCount = 0;

    // The block of input records in memory: [m_nBlockFirst, m_nBlockFirst + m_nBlockRecords).
    std::unique_ptr<std::uint8_t[]> m_block;
    std::int64_t m_nBlockFirst = 0;
    std::int64_t m_nBlockRecords = 0;
    std::int64_t m_nBlockCapacity = 0;

    QString m_strTargetPath;       // where the next kept record goes
    bool m_bTargetIsOpen = false;  // the open output is m_strTargetPath
    int m_nOutputFd = -1;
    QString m_strOutputPath;
    std::vector<std::uint8_t> m_outBuffer; // bytes for the output not yet written
    std::int64_t m_nStretchFirst = 0;      // kept records [first, end) of the block not yet
    std::int64_t m_nStretchEnd = 0;        // written or buffered
    bool m_bCopyRange = true;              // the system copies between the files
    std::int64_t m_nLostRecords = 0;
    QStringList m_failedOutputs;
    QStringList m_refusedOutputs;
    QStringList m_deadOutputs;       // failed after their file existed, or refused
    std::int64_t m_nOutputHanded = 0;  // records given to the open output
    std::int64_t m_nOutputWritten = 0; // of those, accepted for writing
    std::uint64_t m_inputDevice = 0;
    std::uint64_t m_inputInode = 0;
    bool m_bReadError = false;
};

} // namespace vx::sampler
