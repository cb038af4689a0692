// The sampling run without any window: reads the input's records in order and copies the
// kept ones, unchanged and behind the input's 512 header bytes, into the output files of the
// run's mode. step() is one tick of the run (one record, then one tick past the last record,
// then the completing tick); runFor() does as many ticks as fit in a time slice, with the
// same outputs. Output files stay open between records and are closed when the run moves to
// another file or ends.
#pragma once

#include "sampler/SamplingFile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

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

    bool running() const { return m_pInputFile != nullptr; }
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
    bool keepRecord(const QString& suffix);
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
    std::FILE* m_pInputFile = nullptr;
    std::int64_t m_nRecordIndex = 0;
    std::int32_t m_nPrevDayKey = -1;
    int m_nDayNumber = 0;         // number of the current day file (Date Sampling)
    std::int64_t m_nWriteCount = 0; // records written
    Seconds m_firstTime = 0;
    Seconds m_intervalSum = 0;
    std::array<std::uint8_t, 512> m_byHeader {};
    std::array<std::uint8_t, 64> m_byRecord {};
    std::int64_t m_nCounterIndex = 0;
    std::int64_t m_nCounterCount = 0;

    std::FILE* m_pOutputFile = nullptr;
    QString m_strOutputPath;
    std::int64_t m_nLostRecords = 0;
    QStringList m_failedOutputs;
    QStringList m_refusedOutputs;
    QStringList m_deadOutputs;       // failed after their file existed, or refused
    std::int64_t m_nOutputHanded = 0;  // records given to the open output
    std::int64_t m_nOutputWritten = 0; // of those, accepted by the stream
    std::uint64_t m_inputDevice = 0;
    std::uint64_t m_inputInode = 0;
    bool m_bReadError = false;
};

} // namespace vx::sampler
