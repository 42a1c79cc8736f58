// Exports on a disk that fills up, by users who may not write an output, and over files of other
// users and groups: a previous file is replaced only by a whole new one that the user may write,
// and keeps its owner and group where the user may keep them. A small disk is a tmpfs mounted for
// the test, and other users are a forked child that takes their identity, both of which need root.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "files/output_file.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using Kind = ExportReport::Outcome;

// A tmpfs of the given size mounted on a new folder, unmounted when the test ends.
class SmallDisk {
public:
    SmallDisk(const fs::path& where, const char* size) : path_(where) {
        fs::create_directory(path_);
        const std::string options = std::string("size=") + size;
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            whyNot_ = std::string("cannot mount a small tmpfs for a full disk (needs root): ") + std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (whyNot_.empty()) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when the disk is mounted, otherwise why not.
    const std::string& whyNot() const { return whyNot_; }

    // Fills the disk up to bytes free.
    void leaveFree(std::uintmax_t bytes) const {
        struct statvfs status {};
        ASSERT_EQ(::statvfs(path_.c_str(), &status), 0);
        const std::uintmax_t free = std::uintmax_t{status.f_bavail} * status.f_frsize;
        ASSERT_GT(free, bytes);
        testing::WriteFile(path_ / "filler", std::string(free - bytes, 'f'));
    }

private:
    fs::path path_;
    std::string whyNot_;
};

std::vector<std::string> TemporaryFilesIn(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (IsTemporaryName(entry.path().filename().string())) found.push_back(entry.path().string());
    return found;
}

// ---------------------------------------------------------------------------------------------
// A disk that fills up

// An export of 2,000 epochs (2.1 MB of sounding file) on a disk of 8 MB, whose inputs lie outside
// it; the outputs of a first export are on the disk when the test starts.
class FullDiskTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        if (!disk.whyNot().empty()) GTEST_SKIP() << disk.whyNot();
        folder.write("pos.csv", testing::PositionFileOfEpochs(2000));
        folder.write("dpt.csv", testing::DepthFileOfEpochs(2000));
        for (const char* name : {"pos.csv", "dpt.csv"}) fs::create_symlink(folder.path(name), onDisk(name));
        run.request = {onDisk("pos.csv"), onDisk("dpt.csv"), "o", {}, {}, {}};
        ASSERT_EQ(run.execute().outcome, Kind::Done);
        previousSounding = testing::ReadFile(onDisk("o.bin"));
        previousRaw = testing::ReadFile(onDisk("o.raw"));
        run.request.settings.draft = "40";
    }

    std::string onDisk(const std::string& name) const { return (folder.root() / "disk" / name).string(); }

    testing::TempFolder folder;
    SmallDisk disk{folder.root() / "disk", "8m"};
    testing::RecordingExport run;
    std::string previousSounding;
    std::string previousRaw;
};

// The room left on the disk, as parts of the sounding file and of the raw survey file.
struct DiskRoom {
    const char* name;
    double soundingPart;
    double rawPart;
    bool fixedScales;
    // The status: the output error of the file that no longer fits. The two files are written side
    // by side, so where both compete for the last room either may be the one.
    std::vector<std::string> statuses;
};

void PrintTo(const DiskRoom& room, std::ostream* os) {
    *os << room.name;
}

class FullDiskExportTest : public FullDiskTest, public ::testing::WithParamInterface<DiskRoom> {};

TEST_P(FullDiskExportTest, LeavesThePreviousFilesWhole) {
    const DiskRoom& room = GetParam();
    disk.leaveFree(static_cast<std::uintmax_t>(room.soundingPart * static_cast<double>(previousSounding.size()) +
                                               room.rawPart * static_cast<double>(previousRaw.size())));
    run.request.settings.scalesFromPositionFile = !room.fixedScales;

    EXPECT_EQ(run.execute().outcome, Kind::Failed);
    EXPECT_NE(std::find(room.statuses.begin(), room.statuses.end(), run.statusLine()), room.statuses.end())
        << run.statusLine();
    EXPECT_TRUE(testing::ReadFile(onDisk("o.bin")) == previousSounding) << "the sounding file changed";
    EXPECT_TRUE(testing::ReadFile(onDisk("o.raw")) == previousRaw) << "the raw survey file changed";
    EXPECT_EQ(TemporaryFilesIn(folder.root() / "disk"), std::vector<std::string>{});
}

// The sounding file does not fit (the much smaller raw survey file does); the two do not
// fit together.
INSTANTIATE_TEST_SUITE_P(
    Room, FullDiskExportTest,
    ::testing::Values(DiskRoom{"ForHalfTheSoundingFile", 0.5, 0, false, {"Bin Output Data Error"}},
                      DiskRoom{"ForHalfTheSoundingFileFixedScales", 0.5, 0, true, {"Bin Output Data Error"}},
                      DiskRoom{
                          "ForHalfTheRawSurveyFile", 1, 0.5, true, {"Bin Output Data Error", "Raw Output Data Error"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What every output (export list, echogram) goes through: a file cut short by a full disk never
// replaces the previous one.
TEST_F(FullDiskTest, AnOutputCutShortByAFullDiskIsNotPutInPlace) {
    testing::WriteFile(onDisk("line7.png"), "previous echogram");
    disk.leaveFree(50'000);
    OutputFile output;
    ASSERT_TRUE(output.create(onDisk("line7.png")));
    output.write(std::string(200'000, 'e'));

    EXPECT_FALSE(output.commit());
    EXPECT_EQ(testing::ReadFile(onDisk("line7.png")), "previous echogram");
    EXPECT_EQ(TemporaryFilesIn(folder.root() / "disk"), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------------
// Other users

constexpr uid_t kUser = 4321;
constexpr gid_t kUsersGroup = 4321;
constexpr uid_t kOtherUser = 1234;
constexpr gid_t kTeam = 1235;

// An export of a small pair in a folder that every user may write.
class OtherUserTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "acting as other users needs root";
        fs::permissions(folder.root(), fs::perms::all);
        folder.write("pos.csv", testing::PositionFileOfEpochs(3));
        folder.write("dpt.csv", testing::DepthFileOfEpochs(3));
        request = {folder.path("pos.csv"), folder.path("dpt.csv"), "o", {}, {}, {}};
    }

    // Runs the export in a child process as user with its group and the supplementary groups;
    // the status line it ended with.
    std::string exportAs(uid_t user, gid_t group, const std::vector<gid_t>& groups) const {
        int pipe[2];
        if (::pipe(pipe) != 0) return "(no pipe)";
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            std::string status = "(could not become the user)";
            if (::setgroups(groups.size(), groups.data()) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0) {
                testing::RecordingExport run;
                run.request = request;
                run.execute();
                status = run.statusLine();
            }
            (void)!::write(pipe[1], status.data(), status.size());
            ::_exit(0);
        }
        ::close(pipe[1]);
        std::string status;
        char bytes[256];
        for (ssize_t got; (got = ::read(pipe[0], bytes, sizeof bytes)) > 0;) status.append(bytes, got);
        ::close(pipe[0]);
        ::waitpid(child, nullptr, 0);
        return status;
    }

    void writeOutput(const std::string& name, uid_t owner, gid_t group, mode_t mode) const {
        folder.write(name, "previous " + name);
        ASSERT_EQ(::chown(folder.path(name).c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(folder.path(name).c_str(), mode), 0);
    }

    struct stat statusOf(const std::string& name) const {
        struct stat status {};
        ::stat(folder.path(name).c_str(), &status);
        return status;
    }

    ExportRequest request;
};

// A write-protected output is refused by its owner, as opening it for writing would be, with the
// output's error and before anything is written; root may replace it.
struct ProtectedOutputs {
    const char* name;
    bool soundingProtected;
    bool rawProtected;
    bool asRoot;
    std::string status;
};

void PrintTo(const ProtectedOutputs& outputs, std::ostream* os) {
    *os << outputs.name;
}

class ProtectedOutputTest : public OtherUserTest, public ::testing::WithParamInterface<ProtectedOutputs> {};

TEST_P(ProtectedOutputTest, IsRefusedUnlessTheUserMayWriteIt) {
    const ProtectedOutputs& c = GetParam();
    writeOutput("o.bin", kUser, kUsersGroup, c.soundingProtected ? 0444 : 0644);
    writeOutput("o.raw", kUser, kUsersGroup, c.rawProtected ? 0444 : 0644);

    EXPECT_EQ(c.asRoot ? exportAs(0, 0, {}) : exportAs(kUser, kUsersGroup, {}), c.status);
    const bool replaced = c.status == "Done";
    EXPECT_EQ(folder.read("o.bin") == "previous o.bin", !replaced);
    EXPECT_EQ(folder.read("o.raw") == "previous o.raw", !replaced);
    EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ProtectedOutputTest,
    ::testing::Values(ProtectedOutputs{"BothByTheirOwner", true, true, false, "Bin Output Data Error"},
                      ProtectedOutputs{"SoundingFileByItsOwner", true, false, false, "Bin Output Data Error"},
                      ProtectedOutputs{"RawSurveyFileByItsOwner", false, true, false, "Raw Output Data Error"},
                      ProtectedOutputs{"NeitherByTheirOwner", false, false, false, "Done"},
                      ProtectedOutputs{"BothByRoot", true, true, true, "Done"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OtherUserTest, AWriteProtectedExportListIsRefused) {
    folder.write("pos.log", "pos.csv\n");
    folder.write("dpt.log", "dpt.csv\n");
    request = {folder.path("pos.log"), folder.path("dpt.log"), "line7", {}, {}, {}};
    writeOutput("line7.log", kUser, kUsersGroup, 0444);

    EXPECT_EQ(exportAs(kUser, kUsersGroup, {}), "Output Log Error");
    EXPECT_EQ(folder.read("line7.log"), "previous line7.log");
    EXPECT_FALSE(folder.exists("line71.bin"));
}

// A replaced file keeps its owner and group where the user may set them: root keeps both, a
// member of the file's group keeps the group, anyone else makes the file their own.
struct Replacer {
    const char* name;
    uid_t user;
    gid_t group;
    std::vector<gid_t> groups;
    uid_t ownerAfter;
    gid_t groupAfter;
};

void PrintTo(const Replacer& replacer, std::ostream* os) {
    *os << replacer.name;
}

class ReplacedOwnerTest : public OtherUserTest, public ::testing::WithParamInterface<Replacer> {};

TEST_P(ReplacedOwnerTest, KeepsWhatTheUserMayKeep) {
    const Replacer& c = GetParam();
    // Both writable by the team and by others, each with rights of its own.
    writeOutput("o.bin", kOtherUser, kTeam, 0666);
    writeOutput("o.raw", kOtherUser, kTeam, 0662);

    EXPECT_EQ(exportAs(c.user, c.group, c.groups), "Done");
    for (const char* name : {"o.bin", "o.raw"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(folder.read(name), std::string("previous ") + name);
        EXPECT_EQ(statusOf(name).st_uid, c.ownerAfter);
        EXPECT_EQ(statusOf(name).st_gid, c.groupAfter);
    }
    EXPECT_EQ(statusOf("o.bin").st_mode & 07777, 0666u);
    EXPECT_EQ(statusOf("o.raw").st_mode & 07777, 0662u);
}

INSTANTIATE_TEST_SUITE_P(Users, ReplacedOwnerTest,
                         ::testing::Values(Replacer{"Root", 0, 0, {}, kOtherUser, kTeam},
                                           Replacer{"MemberOfTheGroup", kUser, kUsersGroup, {kTeam}, kUser, kTeam},
                                           Replacer{"NoMemberOfTheGroup", kUser, kUsersGroup, {}, kUser, kUsersGroup}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel
