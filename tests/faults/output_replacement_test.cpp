// Replacing a previous export: a pair goes in place whole or not at all, however its second file
// fails; two exports of the same names never write at once; what a killed run left is cleared by
// the next; a replaced file keeps its attributes; names Windows takes for something else are
// refused.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "files/output_lock.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::DepthFileOfEpochs;
using testing::PositionFileOfEpochs;
using Kind = ExportReport::Outcome;

constexpr std::string_view kPreviousRaw = "previous raw survey file";
constexpr std::string_view kPreviousBin = "previous sounding file";
constexpr std::string_view kPreviousList = "line71.raw\r\nline72.raw\r\n";

// An export that does something to its folder when its status line is first set: the raw survey
// file is then written beside its final name, not yet in place.
class InterruptedExport : public testing::RecordingExport {
public:
    std::function<void()> duringRun;

    void status(std::string_view text) override {
        if (statusHistory.empty() && duringRun) duringRun();
        RecordingExport::status(text);
    }
};

// Every file in the folder with its bytes ("<folder>" for a folder, "<lock>" for a lock file, which
// Windows lets no one else open), links followed.
std::map<std::string, std::string> FilesIn(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = Utf8Path(entry.path().filename());
        files[name] = fs::is_directory(entry.path()) ? "<folder>"
                      : name.ends_with(".ostrelconv-lock") ? "<lock>"
                                                            : testing::ReadFile(entry.path());
    }
    return files;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

class OutputReplacementTest : public testing::TempFolderTest {
protected:
    // The pair pos.csv and dpt.csv into o.raw and o.bin, which hold a previous pair.
    void useSinglePair() {
        folder.write("pos.csv", PositionFileOfEpochs(3));
        folder.write("dpt.csv", DepthFileOfEpochs(3));
        folder.write("o.raw", kPreviousRaw);
        folder.write("o.bin", kPreviousBin);
        run.request.positionInput = folder.path("pos.csv");
        run.request.depthInput = folder.path("dpt.csv");
        run.request.outputName = "o";
    }

    // The catalogs of two pairs into line71 and line72, listed in line7.log, which holds a
    // previous list; line71.raw and line71.bin hold a previous pair.
    void useCatalogs() {
        folder.write("pos1.csv", PositionFileOfEpochs(2));
        folder.write("dpt1.csv", DepthFileOfEpochs(2));
        folder.write("pos2.csv", PositionFileOfEpochs(3));
        folder.write("dpt2.csv", DepthFileOfEpochs(3));
        folder.write("pos.log", "pos1.csv\npos2.csv\n");
        folder.write("dpt.log", "dpt1.csv\ndpt2.csv\n");
        folder.write("line7.log", kPreviousList);
        folder.write("line71.raw", kPreviousRaw);
        folder.write("line71.bin", kPreviousBin);
        run.request.positionInput = folder.path("pos.log");
        run.request.depthInput = folder.path("dpt.log");
        run.request.outputName = "line7";
    }

    // The export, then what must hold after any: no unfinished, kept or lock file is left.
    const ExportReport& runExport() {
        run.execute();
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
        return run.report;
    }

    InterruptedExport run;
};

// ---- A pair whose second file cannot be put in place ----

// What happens to the raw survey file named name while the pair converts; empty when the test
// cannot do it here, with the reason in skip.
using Mishap = std::string (*)(const testing::TempFolder& folder, const std::string& name);

std::string FolderInPlace(const testing::TempFolder& folder, const std::string& name) {
    fs::remove(folder.path(name));
    fs::create_directory(folder.path(name));
    return "";
}

#ifndef _WIN32
// Sets or clears the immutable flag of the file at path, as chattr would; false when the user or
// the file system may not.
bool SetImmutable(const std::string& path, bool immutable) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(descriptor);
    return done;
}

std::string MadeImmutable(const testing::TempFolder& folder, const std::string& name) {
    return SetImmutable(folder.path(name), true) ? "" : "the immutable flag needs root and a file system that has it";
}
#endif

struct SecondFileCase {
    const char* name;
    bool catalogs;
    std::function<std::string(const testing::TempFolder&, const std::string&)> mishap;
    const char* reason;  // in the detail
};

void PrintTo(const SecondFileCase& c, std::ostream* os) {
    *os << c.name;
}

class SecondFileTest : public OutputReplacementTest, public ::testing::WithParamInterface<SecondFileCase> {
protected:
    void TearDown() override {
#ifndef _WIN32
        // Removable again.
        for (const char* name : {"o.raw", "line71.raw"})
            if (fs::is_regular_file(folder.path(name))) SetImmutable(folder.path(name), false);
#endif
    }
};

// The sounding file is put back and the export list keeps its previous pairs; the detail gives the
// system's reason.
TEST_P(SecondFileTest, PutsThePreviousPairBack) {
    const SecondFileCase& c = GetParam();
    c.catalogs ? useCatalogs() : useSinglePair();
    const std::string raw = c.catalogs ? "line71.raw" : "o.raw";
    const std::string bin = c.catalogs ? "line71.bin" : "o.bin";
    std::string skip;
    run.duringRun = [&] { skip = c.mishap(folder, raw); };

    runExport();
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_EQ(run.report.outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), c.catalogs ? "Create Raw File Error " + folder.path("pos1.csv") : "Raw Output Data Error");
    EXPECT_TRUE(Contains(run.report.detail, "cannot put in place raw survey file")) << run.report.detail;
    EXPECT_TRUE(Contains(run.report.detail, c.reason)) << run.report.detail;
    EXPECT_EQ(folder.read(bin), kPreviousBin);
    if (fs::is_regular_file(folder.path(raw))) {
        EXPECT_EQ(folder.read(raw), kPreviousRaw);
    }
    if (c.catalogs) {
        EXPECT_EQ(folder.read("line7.log"), kPreviousList);
    }
    EXPECT_EQ(run.report.writtenFiles, std::vector<std::string>{});
}

std::vector<SecondFileCase> SecondFileCases() {
    std::vector<SecondFileCase> cases{{"FolderInPlaceOfTheRaw", false, FolderInPlace, "cannot put in place"},
                                      {"FolderInPlaceOfTheRawOfACatalogPair", true, FolderInPlace, "cannot put in place"}};
#ifndef _WIN32
    cases.push_back({"ImmutableRaw", false, MadeImmutable, "Operation not permitted"});
    cases.push_back({"ImmutableRawOfACatalogPair", true, MadeImmutable, "Operation not permitted"});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Mishaps, SecondFileTest, ::testing::ValuesIn(SecondFileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// On Windows a raw survey file that another program holds open without sharing its removal (a
// viewer) cannot be replaced: nothing is touched, and the detail says why.
TEST_F(OutputReplacementTest, RawOpenInAnotherProgramLeavesThePairAsItWas) {
#ifndef _WIN32
    GTEST_SKIP() << "an open file blocks its replacement only on Windows";
#else
    useSinglePair();
    const HANDLE held = CreateFileW(FsPath(folder.path("o.raw")).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    runExport();
    CloseHandle(held);
    EXPECT_EQ(run.report.outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Raw Output Data Error");
    EXPECT_TRUE(Contains(run.report.detail, "in use by another program")) << run.report.detail;
    EXPECT_EQ(folder.read("o.raw"), kPreviousRaw);
    EXPECT_EQ(folder.read("o.bin"), kPreviousBin);
#endif
}

// The next export of a pair whose previous export list was in place converts as before.
TEST_F(OutputReplacementTest, PairThatGoesInPlaceReplacesBothFiles) {
    useSinglePair();
    EXPECT_EQ(runExport().outcome, Kind::Done);
    EXPECT_NE(folder.read("o.raw"), kPreviousRaw);
    EXPECT_NE(folder.read("o.bin"), kPreviousBin);
    EXPECT_EQ(run.report.writtenFiles, (std::vector<std::string>{folder.path("o.bin"), folder.path("o.raw")}));
}

// ---- One export at a time ----

// Another export holds the lock of a pair's outputs: the export fails at once and changes nothing.
TEST_F(OutputReplacementTest, PairLockedByAnotherExportFailsAtOnce) {
    useSinglePair();
    OutputLock other;
    const std::string outputs[] = {folder.path("o.bin"), folder.path("o.raw")};
    ASSERT_EQ(other.take(outputs), OutputLock::Result::Taken);
    const auto before = FilesIn(folder.root());

    EXPECT_EQ(run.execute().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Bin Output Data Error");
    EXPECT_TRUE(Contains(run.report.detail, "another export is writing o in this folder")) << run.report.detail;
    EXPECT_EQ(FilesIn(folder.root()), before);

    // Let go, the lock blocks no more and goes with its file.
    other.release();
    EXPECT_EQ(runExport().outcome, Kind::Done);
}

TEST_F(OutputReplacementTest, ExportListLockedByAnotherExportFailsAtOnce) {
    useCatalogs();
    OutputLock other;
    const std::string list[] = {folder.path("line7.log")};
    ASSERT_EQ(other.take(list), OutputLock::Result::Taken);
    const auto before = FilesIn(folder.root());

    EXPECT_EQ(run.execute().outcome, Kind::Failed);
    EXPECT_EQ(run.statusLine(), "Output Log Error");
    EXPECT_TRUE(Contains(run.report.detail, "another export is writing line7 in this folder")) << run.report.detail;
    EXPECT_EQ(FilesIn(folder.root()), before);
}

// A catalog run holds its export list's lock for the whole run: a pair's conversion is too late
// for another export to take it.
TEST_F(OutputReplacementTest, CatalogRunHoldsItsExportListUntilItEnds) {
    useCatalogs();
    OutputLock::Result duringRun = OutputLock::Result::NotLocked;
    run.duringRun = [&] {
        OutputLock other;
        const std::string list[] = {folder.path("line7.log")};
        duringRun = other.take(list);
    };
    EXPECT_EQ(runExport().outcome, Kind::Done);
    EXPECT_EQ(duringRun, OutputLock::Result::Held);
}

// Exports of other names are not held up, and a lock file that a killed run left never blocks.
TEST_F(OutputReplacementTest, OtherNamesAndLeftLockFilesDoNotBlock) {
    useSinglePair();
    OutputLock other;
    const std::string outputs[] = {folder.path("p.bin"), folder.path("p.raw")};
    ASSERT_EQ(other.take(outputs), OutputLock::Result::Taken);
    folder.write(".o.bin.ostrelconv-lock", "");
    EXPECT_EQ(run.execute().outcome, Kind::Done);
    EXPECT_FALSE(folder.exists(".o.bin.ostrelconv-lock"));
}

// ---- What a killed run left ----

// The files a run of o.raw and o.bin left when it was killed, as name and bytes ("=o.raw": a
// second name of that file); and what o.bin and o.raw hold once the next export, whose depth file
// is missing, has cleared them.
struct Leftovers {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
    const char* bin;
    const char* raw;  // nullptr: no file
};

void PrintTo(const Leftovers& c, std::ostream* os) {
    *os << c.name;
}

class LeftoversTest : public OutputReplacementTest, public ::testing::WithParamInterface<Leftovers> {};

TEST_P(LeftoversTest, AreClearedByTheNextExportOfTheName) {
    const Leftovers& c = GetParam();
    useSinglePair();
    fs::remove(folder.path("o.raw"));
    fs::remove(folder.path("o.bin"));
    for (const auto& [name, bytes] : c.files) {
        if (bytes[0] == '=') {
            fs::create_hard_link(folder.path(bytes + 1), folder.path(name));
        } else {
            folder.write(name, bytes);
        }
    }
    run.request.depthInput = folder.path("typo.csv");

    EXPECT_EQ(runExport().outcome, Kind::Failed);
    EXPECT_EQ(folder.read("o.bin"), c.bin);
    if (c.raw) {
        EXPECT_EQ(folder.read("o.raw"), c.raw);
    } else {
        EXPECT_FALSE(folder.exists("o.raw"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    KilledRuns, LeftoversTest,
    ::testing::Values(
        Leftovers{"WhileWriting",
                  {{"o.bin", "old bin"},
                   {"o.raw", "old raw"},
                   {".o.bin.ostrelconv-partial", "new"},
                   {".o.raw.ostrelconv-partial", "new"}},
                  "old bin",
                  "old raw"},
        Leftovers{"BetweenTheTwoFilesWithLinks",
                  {{"o.bin", "new bin"},
                   {".o.bin.ostrelconv-kept", "old bin"},
                   {"o.raw", "old raw"},
                   {".o.raw.ostrelconv-kept", "=o.raw"},
                   {".o.raw.ostrelconv-partial", "new raw"}},
                  "old bin",
                  "old raw"},
        Leftovers{"BetweenTheTwoFilesMovedAside",
                  {{"o.bin", "new bin"},
                   {".o.bin.ostrelconv-kept", "old bin"},
                   {".o.raw.ostrelconv-kept", "old raw"},
                   {".o.raw.ostrelconv-partial", "new raw"}},
                  "old bin",
                  "old raw"},
        Leftovers{"WithTheOldFilesMovedAside",
                  {{".o.bin.ostrelconv-kept", "old bin"}, {".o.raw.ostrelconv-kept", "old raw"}},
                  "old bin",
                  "old raw"},
        Leftovers{"OnceBothWereInPlace",
                  {{"o.bin", "new bin"},
                   {".o.bin.ostrelconv-kept", "old bin"},
                   {"o.raw", "new raw"},
                   {".o.raw.ostrelconv-kept", "old raw"}},
                  "new bin",
                  "new raw"},
        Leftovers{"OfAPairWithoutAPreviousRaw",
                  {{"o.bin", "old bin"}, {".o.bin.ostrelconv-kept", "=o.bin"}},
                  "old bin",
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Attributes of a replaced file ----

#ifndef _WIN32
// An access control list as the system stores it: version 2, then the owner rw-, user 12345 rw-,
// the owning group r--, the mask rw- and others ---.
std::string AccessList() {
    std::string list;
    const auto add = [&](std::uint32_t value, int bytes) { list.append(reinterpret_cast<const char*>(&value), bytes); };
    add(2, 4);
    for (const auto& [tag, rights, id] : {std::tuple{1u, 6u, 0xFFFFFFFFu}, std::tuple{2u, 6u, 12345u},
                                         std::tuple{4u, 4u, 0xFFFFFFFFu}, std::tuple{0x10u, 6u, 0xFFFFFFFFu},
                                         std::tuple{0x20u, 0u, 0xFFFFFFFFu}}) {
        add(tag, 2);
        add(rights, 2);
        add(id, 4);
    }
    return list;
}

std::string Attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::string("<none>") : std::string(value, static_cast<std::size_t>(size));
}

unsigned ModeOf(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// A replaced file keeps its extended attributes and its access control list, and its group gets
// no right the list did not give it.
TEST_F(OutputReplacementTest, ReplacedFilesKeepTheirAttributesAndAccessList) {
    useSinglePair();
    const std::string list = AccessList();
    for (const char* name : {"o.raw", "o.bin"}) {
        const std::string path = folder.path(name);
        if (::setxattr(path.c_str(), "user.survey", "day 7", 5, 0) != 0)
            GTEST_SKIP() << "the file system keeps no extended attributes: " << std::strerror(errno);
        if (::setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
            GTEST_SKIP() << "the file system keeps no access control lists: " << std::strerror(errno);
    }
    const unsigned mode = ModeOf(folder.path("o.raw"));

    EXPECT_EQ(runExport().outcome, Kind::Done);
    for (const char* name : {"o.raw", "o.bin"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.path(name);
        EXPECT_NE(folder.read(name), name[2] == 'r' ? kPreviousRaw : kPreviousBin);
        EXPECT_EQ(Attribute(path, "user.survey"), "day 7");
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), list);
        EXPECT_EQ(ModeOf(path), mode);
    }
}
#else
// A replaced file keeps its attributes (the security descriptor is copied as well, which wine
// does not keep).
TEST_F(OutputReplacementTest, ReplacedFilesKeepTheirAttributes) {
    useSinglePair();
    constexpr DWORD kSet = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    for (const char* name : {"o.raw", "o.bin"})
        ASSERT_TRUE(SetFileAttributesW(FsPath(folder.path(name)).c_str(), kSet));
    EXPECT_EQ(runExport().outcome, Kind::Done);
    for (const char* name : {"o.raw", "o.bin"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetFileAttributesW(FsPath(folder.path(name)).c_str()) & kSet, kSet);
        EXPECT_NE(folder.read(name), name[2] == 'r' ? kPreviousRaw : kPreviousBin);
    }
}
#endif

// ---- Names Windows takes for something else ----

// Refused before anything is written, each with its reason; elsewhere such names are plain files.
TEST_F(OutputReplacementTest, WindowsRefusesDeviceNamesAndStreams) {
    for (const auto& [name, reason] :
         std::vector<std::pair<const char*, const char*>>{{"CON", "the name of a device on Windows"},
                                                          {"aux", "the name of a device on Windows"},
                                                          {"Com7", "the name of a device on Windows"},
                                                          {"lpt1", "the name of a device on Windows"},
                                                          {"nul.day7", "the name of a device on Windows"},
                                                          {"line7:x", "in a file name names a stream"}}) {
        SCOPED_TRACE(name);
        useSinglePair();
        run.request.outputName = name;
        const auto before = FilesIn(folder.root());
        runExport();
#ifdef _WIN32
        EXPECT_EQ(run.report.outcome, Kind::Failed);
        EXPECT_TRUE(Contains(run.report.detail, reason)) << run.report.detail;
        EXPECT_EQ(FilesIn(folder.root()), before);
#else
        (void)reason;
        (void)before;
        EXPECT_EQ(run.report.outcome, Kind::Done);
#endif
    }
}

}  // namespace
}  // namespace ostrel
