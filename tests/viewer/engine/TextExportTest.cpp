/*
 * Checks the text export of loaded data files. The export must match a hand-written golden file,
 * also under a locale with a decimal comma. It must have one value column per exported channel for
 * each model code and carry an edited channel name. A ".txt" must be appended to the given name
 * without ever replacing an existing file, and a failed write must be reported with the partial
 * file removed. The Export fixture exports to a temporary folder and deletes the result after
 * reading it, so the next export with the same name can succeed.
 */
#include "viewer/engine/Messages.h"
#include "viewer/engine/TextExport.h"
#include "viewer/engine/ViewProcess.h"

#include "Crafted.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vx::viewer;
namespace fs = std::filesystem;

namespace {

fs::path fixture(const std::string& name)
{
    const char* src = std::getenv("VX_SOURCE_DIR");
    // Without VX_SOURCE_DIR, fixtures are looked up below the current directory.
    return fs::path(src ? src : ".") / "tests/viewer/engine/fixtures" / name;
}

// Switches to a locale whose decimal point is a comma: an installed one, else one built
// into a temporary folder.
class CommaLocale {
public:
    CommaLocale()
    {
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE" })
            if (std::setlocale(LC_ALL, name)) {
                m_ok = true;
                return;
            }
        // When no comma locale is installed, localedef builds one into the temporary folder, and
        // LOCPATH points setlocale at it.
        const std::string cmd = "localedef -i de_DE -f UTF-8 " + (m_dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) {
            ::setenv("LOCPATH", m_dir.path.c_str(), 1);
            m_ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        }
    }
    ~CommaLocale()
    {
        // The destructor restores the "C" locale so later tests format with a decimal point again.
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
    }
    // The locale must also really use a comma, since a name alone could still map to a point.
    bool ok() const { return m_ok && std::string(std::localeconv()->decimal_point) == ","; }

private:
    // m_dir is declared before m_ok and built before the constructor body uses its path.
    crafted::TempDir m_dir;
    bool m_ok = false;
};

struct Export : ::testing::Test {
    crafted::TempDir dir;
    mdlViewProcess view;

    std::string exportToText()
    {
        const ExportResult r = view.SaveAsTextFile((dir / "out").string());
        EXPECT_TRUE(r.ok()) << r.message;
        EXPECT_EQ(r.path, (dir / "out.txt").string());
        const std::string text = crafted::readAll(r.path);
        // The file is removed so a second export in the same test is not refused as an existing
        // file.
        fs::remove(r.path);
        return text;
    }
};

} // namespace

TEST_F(Export, MatchesTheHandWrittenGolden)
{
    ASSERT_TRUE(view.OpenDataFile(fixture("export_model4.vxg").string()));
    const std::string golden = crafted::readAll(fixture("export_model4.golden.txt"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(exportToText(), golden);

    CommaLocale comma;
    if (!comma.ok())
        GTEST_SKIP() << "no locale with a decimal comma can be had here";
    // The probe confirms that printf itself now writes "1,50", so the next comparison proves the
    // export ignores the locale.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 1.5);
    ASSERT_STREQ(probe, "1,50");
    EXPECT_EQ(exportToText(), golden);
    // The statistics texts do not follow the user's locale either.
    EXPECT_EQ(view.GetRangeAverageText(0, 0, 1), "-0.69");
    EXPECT_EQ(view.GetRangeSpanText(1, 0, 1), "23.02");
}

TEST_F(Export, ChannelColumnsByModelCode)
{
    struct Case {
        std::uint8_t model;
        int columns;
    } cases[] = { { 0, 2 }, { 4, 6 }, { 1, 6 }, { 2, 12 }, { 7, 12 } };
    for (const Case& c : cases) {
        crafted::Bytes f = crafted::header(c.model);
        for (int k = 0; k < 12; ++k)
            crafted::addRecord(f, crafted::word(2011, 3, 7, 8, 5, k), std::vector<float>(12, -1.5f));
        crafted::write(dir / "m.vxg", f);
        ASSERT_TRUE(view.OpenDataFile((dir / "m.vxg").string()));
        const std::string text = exportToText();
        std::vector<std::string> lines;
        for (std::size_t at = 0, crlf; (crlf = text.find("\r\n", at)) != std::string::npos; at = crlf + 2)
            lines.push_back(text.substr(at, crlf - at));
        // The export has three heading lines and then one line per record, each ending in CRLF.
        ASSERT_EQ(lines.size(), 3u + 12u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        std::string want = "12\t\t08:05:11 2011/03/07";
        for (int k = 0; k < c.columns; ++k)
            want += "\t\t-1.50";
        EXPECT_EQ(lines.back(), want) << int(c.model);
        // The first heading line ends with the name of the last exported channel.
        EXPECT_EQ(lines[0].substr(lines[0].rfind('\t') + 1), c.columns == 2 ? "CH02" : c.columns == 6 ? "CH06" : "CH12");
    }
}

TEST_F(Export, EditedNameAndNoRecords)
{
    // A header-only file is written first, then replaced by one with a single record.
    crafted::write(dir / "e.vxg", crafted::header(0));
    crafted::Bytes f = crafted::header(0);
    crafted::addRecord(f, crafted::word(2011, 3, 7, 8, 5, 0), { 0.0f, 0.0f });
    crafted::write(dir / "e.vxg", f);
    ASSERT_TRUE(view.OpenDataFile((dir / "e.vxg").string()));
    // The edited name of channel 1 must appear in the export's heading.
    std::snprintf(view.m_channels[1].szName, sizeof view.m_channels[1].szName, "%s", "Flow");
    const std::string text = exportToText();
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "No.\t\t\xB1\xE2\xB7\xCF \xBD\xC3\xB0\xA3\t\t\tCH01\t\tFlow");
    EXPECT_NE(text.find("\r\n1\t\t08:05:00 2011/03/07\t\t0.00\t\t0.00\r\n"), std::string::npos);
}

TEST_F(Export, AppendsTxtAndNeverOverwrites)
{
    ASSERT_TRUE(view.OpenDataFile(fixture("export_model4.vxg").string()));
    crafted::write(dir / "a.txt", crafted::Bytes { 'k', 'e', 'e', 'p' });

    const ExportResult first = view.SaveAsTextFile((dir / "a.txt").string());
    ASSERT_TRUE(first.ok());
    // The existing "a.txt" is left alone, and the export goes to "a.txt.txt".
    EXPECT_EQ(first.path, (dir / "a.txt.txt").string());
    EXPECT_EQ(crafted::readAll(dir / "a.txt"), "keep");

    const std::string written = crafted::readAll(dir / "a.txt.txt");
    const ExportResult again = view.SaveAsTextFile((dir / "a.txt").string());
    // A second export to the same name fails rather than overwriting the earlier result.
    EXPECT_EQ(again.status, ExportResult::CreationFailed);
    EXPECT_EQ(again.message, "Fail File Creation!. Call to Administrator");
    EXPECT_EQ(crafted::readAll(dir / "a.txt.txt"), written);

    const ExportResult noFolder = view.SaveAsTextFile((dir / "missing" / "x").string());
    EXPECT_EQ(noFolder.status, ExportResult::CreationFailed);
}

TEST_F(Export, DiskFullIsReportedNotShownAsSuccess)
{
    ASSERT_TRUE(view.OpenDataFile(fixture("export_model4.vxg").string()));

    // Writes to /dev/full fail with no space left, so WriteTextExport must return false.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full >= 0) {
        EXPECT_FALSE(WriteTextExport(view, full));
        ::close(full);
    }

    // The whole export with a file-size limit below its size: every write past the limit
    // fails (SIGXFSZ ignored), as on a full disk. Run in a child so the limit stays there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the 300-byte limit fails instead of killing the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim { 300, 300 };
        ::setrlimit(RLIMIT_FSIZE, &lim);
        const ExportResult r = view.SaveAsTextFile((dir / "limited").string());
        const bool reported = r.status == ExportResult::WriteFailed && r.message == kMsgFileCreationFailed;
        const bool removed = !fs::exists(dir / "limited.txt");
        ::_exit(reported && removed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
