#include "monitor/recording/DataRecorder.h"

#include "datafile/FileWrite.h"
#include "monitor/link/protocol/MainGrids.h"
#include "platform/text/NumberText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::monitor {

namespace df = vx::datafile;

namespace {

double numberAt(const vx::Grid& grid, int row, int column) { return leadingNumber(grid.text(row, column)); }
std::int32_t wholeAt(const vx::Grid& grid, int row, int column) { return roundToInt32(numberAt(grid, row, column)); }

// A cell value as single precision; beyond the single range it is held at the largest
// finite value rather than overflowing.
float toSingle(double v)
{
    if (std::isnan(v))
        return static_cast<float>(v);
    if (v > FLT_MAX)
        return FLT_MAX;
    if (v < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(v);
}

// Characters of a grid text as bytes, one per character; a character beyond one byte
// (which the link never stores) leaves its byte zero.
void copyChars(const QString& text, char* out, int size)
{
    for (int j = 0; j < size && j < text.size(); ++j) {
        const char16_t c = text.at(j).unicode();
        out[j] = c <= 0xFF ? static_cast<char>(c) : '\0';
    }
}

// "two digits at least", sign in front.
QString twoDigits(std::int32_t v)
{
    const QString digits = QString::number(std::abs(static_cast<std::int64_t>(v))).rightJustified(2, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

// The first non-empty text of two cells (the status row, then the monitor row).
QString firstText(const QString& a, const QString& b) { return a.isEmpty() ? b : a; }

} // namespace

QDateTime systemClock() { return QDateTime::currentDateTime(); }

// ---- When a record is due ------------------------------------------------------------------

std::int64_t intervalSeconds(const Globals& g)
{
    const std::int64_t n = std::max<std::int64_t>(1, g.gDSaveIntv);
    return g.gDSaveUnit == QLatin1String("min") ? n * 60 : n;
}

bool tickDue(const Globals& g, const QDateTime& now, std::int32_t& lastSaveTick)
{
    const QTime t = now.time();
    const std::int32_t tick = g.gDSaveUnit == QLatin1String("min") ? t.minute() * 60 : t.second();
    if (tick == lastSaveTick)
        return false;
    lastSaveTick = tick;
    return tick % intervalSeconds(g) == 0;
}

// ---- File names ----------------------------------------------------------------------------

QString dailyFileDate(const QDateTime& now, std::int32_t dayHH, std::int32_t dayMM)
{
    const QDate today = now.date();
    const QString clock = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString change = today.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + twoDigits(dayHH)
                           + QLatin1Char(':') + twoDigits(dayMM) + QStringLiteral(":00");
    const QDate fileDate = change > clock ? today.addDays(-1) : today;
    return fileDate.toString(QStringLiteral("yyyyMMdd"));
}

bool isSafeFileStem(const QString& stem)
{
    // Without a slash the stem and what follows it make one name inside the folder, dots
    // included ("..": ".._01.VXG"); a NUL would cut the name short.
    return !stem.contains(QLatin1Char('/')) && !stem.contains(QChar(u'\0'));
}

std::optional<QString> dataFilePath(const Globals& g, std::int32_t meterNo, const QDateTime& now)
{
    if (g.gDSaveFolder.isEmpty() || !isSafeFileStem(g.gDSaveFName))
        return std::nullopt;
    QString path = g.gDSaveFolder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += g.gDSaveFName + QLatin1Char('_') + twoDigits(meterNo);
    if (g.gDaySave)
        path += QLatin1Char('_') + dailyFileDate(now, g.gDayHH, g.gDayMM);
    return path + QStringLiteral(".VXG");
}

// ---- Header and record ---------------------------------------------------------------------

HeaderBytes BuildHeader(const MainGrids& grids, int row, const Globals& g)
{
    const vx::Grid& mon = grids.sprdMon;
    const vx::Grid& st = grids.sprdStatus;
    df::DataFileHeader h = df::DataFileHeader::make();

    // The file describes its own recorder; the selected recorder's channel count stands in
    // only while the row holds no model code yet.
    const QString modelText = firstText(st.text(row, StatusCol::ModelCode), mon.text(row, MonCol::ModelCode));
    std::int32_t model10 = roundToInt32(leadingNumber(modelText));
    if (modelText.isEmpty() && modelTimesTenOfChannelCount(g.gChCount) >= 0)
        model10 = modelTimesTenOfChannelCount(g.gChCount);
    const auto m = static_cast<std::uint32_t>(model10);
    h.modelCode = static_cast<std::uint8_t>((model10 >= 0 ? m / 10 : 0) & 0xFF);
    h.modelSubCode = static_cast<std::uint8_t>(model10 >= 0 ? m % 10 : 0);

    const double rev = paramMapRevisionOf(firstText(st.text(row, StatusCol::FwVersion), mon.text(row, MonCol::FwVer)));
    const auto v = static_cast<std::uint32_t>(roundHalfEven(rev * 100));
    h.versionMajor = static_cast<std::uint8_t>(v / 100);
    h.versionMinor = static_cast<std::uint8_t>(v % 100);

    for (int k = 1; k <= df::kChannels; ++k) {
        df::ChannelBlock& b = h.channels[std::size_t(k - 1)];
        copyChars(mon.text(row, MonCol::chName(k)), b.name.data(), int(b.name.size()));
        switch (wholeAt(mon, row, MonCol::unitMode(k))) {
        case 0: b.setUnit("V"); break;
        case 1: b.setUnit("mV"); break;
        case 2: b.setUnit("%"); break;
        case 3: b.setUnit("`C"); break;
        case 4: b.setUnit("`F"); break;
        case 5: copyChars(mon.text(row, MonCol::unitName(k)), b.unit.data(), int(b.unit.size())); break;
        default: break; // no unit the file can name: left zero
        }
        const std::int32_t dp = wholeAt(mon, row, MonCol::fpLocate(k));
        b.decimalPoint = (dp >= 0 && dp <= 255) ? static_cast<std::uint8_t>(dp) : 0;
        b.scaleMax = toSingle(numberAt(mon, row, MonCol::dispMax(k)));
        b.scaleMin = toSingle(numberAt(mon, row, MonCol::dispMin(k)));
    }

    HeaderBytes out {};
    df::encodeHeader(h, out);
    return out;
}

RecordBytes BuildRecord(const MainGrids& grids, int row, const QDateTime& now)
{
    const vx::Grid& mon = grids.sprdMon;
    df::DataRecord r;
    const QDate d = now.date();
    const QTime t = now.time();
    r.time = df::PackedTime::pack({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
    for (int k = 1; k <= df::kChannels; ++k)
        r.values[std::size_t(k - 1)] = toSingle(numberAt(mon, row, MonCol::pv(k)));

    const auto word = [&](int column) { return static_cast<std::uint32_t>(wholeAt(mon, row, column)); };
    df::StatusWords w;
    w.boStatus7to12 = word(MonCol::BoStatus7_12);
    w.boStatus1to6 = word(MonCol::BoStatus1_6);
    w.sdDiStatus = word(MonCol::SdDiStatus);
    w.alarm9to12 = word(MonCol::AlarmStatus9_12);
    w.alarm5to8 = word(MonCol::AlarmStatus5_8);
    w.alarm1to4 = word(MonCol::AlarmStatus1_4);
    w.relay = word(MonCol::RelayStatus);
    r.status = df::packStatus(w);

    RecordBytes out {};
    df::encodeRecord(r, out);
    return out;
}

// ---- Writing -------------------------------------------------------------------------------

WriteResult appendDataRecord(const QString& path, const std::function<HeaderBytes()>& buildHeader,
                             const RecordBytes& record)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return {WriteResult::OpenFailed};

    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {WriteResult::OpenFailed};
    }
    const off_t before = info.st_size;
    if (before > 0 && before < off_t(df::kHeaderSize)) {
        ::close(fd);
        return {WriteResult::NotADataFile};
    }

    bool written;
    if (before == 0) {
        // Header and first record in one write: a program ended between two writes would
        // leave a file shorter than a header, which is never written to again.
        std::array<std::uint8_t, df::kHeaderSize + df::kRecordSize> first {};
        const HeaderBytes header = buildHeader();
        std::copy(header.begin(), header.end(), first.begin());
        std::copy(record.begin(), record.end(), first.begin() + df::kHeaderSize);
        written = df::writeFullyAt(fd, first.data(), first.size(), 0);
    } else {
        const auto whole = static_cast<std::uint64_t>(before - off_t(df::kHeaderSize)) / df::kRecordSize;
        written = df::writeFullyAt(fd, record.data(), record.size(), off_t(df::recordOffset(whole)));
    }
    if (!written) {
        // Nothing half-written stays behind; the next interval tries again.
        while (::ftruncate(fd, before) != 0 && errno == EINTR) {
        }
        ::close(fd);
        return {WriteResult::WriteFailed};
    }
    if (::close(fd) != 0)
        return {WriteResult::WriteFailed};
    return {WriteResult::Written};
}

QString writeErrorMessage(const QString& path)
{
    return QStringLiteral("Data Save Error ==> ") + QFileInfo(path).fileName();
}

// ---- The recording timer ------------------------------------------------------------------

RecordingTimer::RecordingTimer(Globals& g, const MainGrids& grids, std::int32_t& lastSaveTick, RecordingHost host,
                               Clock clock, QObject* parent)
    : QObject(parent), mG(g), mGrids(grids), mLastSaveTick(lastSaveTick), mHost(std::move(host)),
      mClock(std::move(clock))
{
}

WriteResult RecordingTimer::WriteDataRecord(const QString& path, int row, const QDateTime& now)
{
    return appendDataRecord(path, [&] { return BuildHeader(mGrids, row, mG); }, BuildRecord(mGrids, row, now));
}

bool RecordingTimer::canRecord() const
{
    return mG.gDSaveEnable == QLatin1String("Yes") && mHost.portOpen && mHost.portOpen();
}

void RecordingTimer::resumeAfterPortClosed()
{
    if (mG.gDSaveEnable == QLatin1String("Yes") && mG.gCommMode == 11)
        tickDue(mG, mClock(), mLastSaveTick);
}

int RecordingTimer::tmrDSave_Timer()
{
    if (mG.gDSaveEnable != QLatin1String("Yes") || mG.gCommMode != 11)
        return 0;
    // One reading of the clock per pass: the tick, the file's date and the record's time
    // all agree.
    const QDateTime now = mClock();
    if (!tickDue(mG, now, mLastSaveTick))
        return 0;
    if (!mHost.portOpen || !mHost.portOpen())
        return 0;

    int written = 0;
    QString error;
    const int last = lastMeterIndex(mG);
    for (int m = 0; m <= last; ++m) {
        const int row = m + 1;
        if (mGrids.sprdStatus.text(row, StatusCol::Sts) != QLatin1String("OK"))
            continue;
        // Answering the scan is not enough: until its first monitor block of this
        // connection the row holds zeros, or values from before Port Close.
        if (std::size_t(m) >= mG.gMeterMonRead.size() || !mG.gMeterMonRead[std::size_t(m)])
            continue;
        const auto path = dataFilePath(mG, mG.gMeterNo[std::size_t(m)], now);
        if (!path) {
            error = QStringLiteral("Data Save Error ==> Filename");
            continue;
        }
        if (WriteDataRecord(*path, row, now).ok())
            ++written;
        else if (error.isEmpty())
            error = writeErrorMessage(*path);
    }

    if (!error.isEmpty()) {
        if (mHost.showMessage)
            mHost.showMessage(error);
        mShownError = error;
    } else if (!mShownError.isEmpty()) {
        // Clear our own message once every file takes its records again, but never a
        // message the link has put there since.
        if (mHost.message && mHost.showMessage && mHost.message() == mShownError)
            mHost.showMessage(QString());
        mShownError.clear();
    }
    return written;
}

} // namespace vx::monitor
