// Recording of the received values into data files: the recording timer's pass
// (tmrDSave_Timer), the file names, the header and record built from a recorder's row of
// the monitor grid, and the writer that creates or extends a file.
//
// Everything here reads the shared globals and the main window's grids and runs on the
// user-interface thread. The clock is a function so that tests can set the time.
#pragma once

#include "datafile/DataFile.h"
#include "monitor/link/engine/Globals.h"
#include "monitor/link/protocol/RecorderRules.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::monitor {

struct MainGrids;

using HeaderBytes = std::array<std::uint8_t, vx::datafile::kHeaderSize>;
using RecordBytes = std::array<std::uint8_t, vx::datafile::kRecordSize>;
using Clock = std::function<QDateTime()>;

// The PC's local date and time.
QDateTime systemClock();

// ---- When a record is due ----------------------------------------------------------------

// The interval in seconds: gDSaveIntv minutes when gDSaveUnit is exactly "min", else
// seconds. An interval below 1 counts as 1.
std::int64_t intervalSeconds(const Globals& g);

// The tick test of one pass at `now`: the tick is the minute times 60 ("min") or the
// second. The same tick as last time is not due again; a new tick is remembered in
// lastSaveTick and is due when it is a whole multiple of the interval.
bool tickDue(const Globals& g, const QDateTime& now, std::int32_t& lastSaveTick);

// ---- File names --------------------------------------------------------------------------

// The date of a daily file written at `now` as YYYYMMDD: today's, or yesterday's while the
// clock is still before today's change time gDayHH:gDayMM (compared as
// "YYYY-MM-DD HH:MM:SS" texts, character by character).
QString dailyFileDate(const QDateTime& now, std::int32_t dayHH, std::int32_t dayMM);

// A stem that stays a plain part of a file name in the folder: no "/", no NUL. An empty
// stem is one (files _NN.VXG); the dialog refuses it on its own.
bool isSafeFileStem(const QString& stem);

// <folder>/<stem>_NN.VXG, or <folder>/<stem>_NN_YYYYMMDD.VXG with daily files; NN is the
// meter number with at least two digits. nullopt when the stem could reach outside the
// folder, or no folder is set.
std::optional<QString> dataFilePath(const Globals& g, std::int32_t meterNo, const QDateTime& now);

// ---- Header and record -------------------------------------------------------------------

// The 512-byte header of a new file from row `row` (1-based) of sprdMon, the model code
// and firmware of the recorder's own sprdStatus row: signature, model code, parameter-map
// revision, and the 12 channel blocks (name, unit, decimal point, display limits). Starts
// from zeros: a field whose value does not fit its bytes stays zero.
HeaderBytes BuildHeader(const MainGrids& grids, int row, const Globals& g);

// The 64-byte record of row `row`: the time `now`, the 12 present values and the status
// words (a status byte whose value does not fit keeps its low 8 bits).
RecordBytes BuildRecord(const MainGrids& grids, int row, const QDateTime& now);

// ---- Writing -----------------------------------------------------------------------------

struct WriteResult {
    enum Status {
        Written,       // header (for a new or empty file) and record are in the file
        OpenFailed,    // the folder does not exist, no permission, ...
        WriteFailed,   // disk full, file size limit, I/O error; the file is as it was
        NotADataFile,  // shorter than a header: left alone
    };
    Status status = Written;
    bool ok() const { return status == Written; }
};

// Appends one record to the file at `path`. A missing or empty file gets the header first
// (buildHeader is called only then). A file whose length is not a header plus whole records
// gets the record at the last whole-record boundary, so a tail torn by a crash never shifts
// later records. A failed write is cut back to the length the file had before.
WriteResult appendDataRecord(const QString& path, const std::function<HeaderBytes()>& buildHeader,
                             const RecordBytes& record);

// The status-bar text for a record that could not be written to `path`.
QString writeErrorMessage(const QString& path);

// ---- The recording timer ----------------------------------------------------------------

// What the recording timer needs of the main window.
struct RecordingHost {
    // True while the port menu reads "&Port Close".
    std::function<bool()> portOpen;
    // Status bar panel 4: show a text, read what it shows.
    std::function<void(const QString&)> showMessage;
    std::function<QString()> message;
};

// The pass of tmrDSave (every 50 ms): when recording is on, the link is in the monitoring
// cycle (mode 11), the tick is due and the port is open, one record goes to the file of
// every recorder whose status reads "OK" and whose monitor block of this connection has
// arrived (gMeterMonRead). A record that cannot be written is reported in
// the status bar (naming the file) and the next interval tries again; the message goes
// once a later pass writes every file.
class RecordingTimer : public QObject {
    Q_OBJECT
public:
    RecordingTimer(Globals& g, const MainGrids& grids, std::int32_t& lastSaveTick, RecordingHost host,
                   Clock clock = systemClock, QObject* parent = nullptr);

    // One pass; returns the number of records written.
    int tmrDSave_Timer();

    // Recording is on and the port open: only then can a pass write a record. Otherwise the
    // timer may rest (it wakes the program 20 times a second).
    bool canRecord() const;
    // The timer rested while the port was closed and is about to run again, the port being
    // opened: the passes it skipped would each have stopped at the closed port after noting
    // the tick, so the last of those notes is taken now, before the link leaves the mode it
    // had while closed.
    void resumeAfterPortClosed();

    // Writes one record of row `row` (1-based) to `path` at `now`.
    WriteResult WriteDataRecord(const QString& path, int row, const QDateTime& now);

    void setClock(Clock clock) { mClock = std::move(clock); }

private:
    Globals& mG;
    const MainGrids& mGrids;
    std::int32_t& mLastSaveTick;
    RecordingHost mHost;
    Clock mClock;
    QString mShownError; // the message this timer last put in the status bar
};

} // namespace vx::monitor
