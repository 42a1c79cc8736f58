/*
 * Checks how outputs reach the disk and how a run keeps from overwriting its own files. An output
 * is created under a temporary name, filled through a buffer, closed if wanted, and takes its
 * final name only on commit; discarding it, destroying it, a signal or the end of the process must
 * remove the temporary file instead. Other tests cover the lock held for a pair of outputs and the
 * scheme by which temporary names are formed and recognised. The last group registers inputs and
 * outputs of a run and asks which paths are inputs and which outputs may be written.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/file_system.h"
#include "files/output_file.h"
#include "files/output_lock.h"
#include "files/paths.h"
#include "files/run_files.h"
#include "files/temporary_files.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolderTest;

class OutputFileTest : public TempFolderTest {};

TEST_F(OutputFileTest, WritesEveryByteUnchanged) {
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    std::string bytes("line\nwith\r\nends and a \0 byte", 29);
    // Makes the second write larger than the full buffer of 1 << 20 bytes, so it cannot simply be
    // collected there.
    bytes += std::string(1 << 20, 'x');
    bytes += "tail";

    OutputFile out;
    ASSERT_TRUE(out.create(folder.path("out.bin")));
    out.write(bytes.substr(0, 10));
    out.write(bytes.substr(10));
    EXPECT_FALSE(out.failed());
    EXPECT_TRUE(out.commit());
    EXPECT_EQ(folder.read("out.bin"), bytes);
}

// Room asked for while the buffer holds bytes already: the buffer grows, or goes to the file first
// when even its full size could not hold both (an address sanitizer sees any byte written past it).
TEST_F(OutputFileTest, RoomForLargeAppendsWhileTheBufferIsPartFull) {
    // 1 << 20 is 1048576 bytes. With 1 byte waiting, the first request for 1047576 still fits;
    // with 70000 waiting, the two come to 1117576, so the waiting bytes have to go to the file
    // first. The last request is for the full size and fits only into an empty buffer.
    const std::size_t kFullBuffer = 1 << 20;
    for (const std::size_t before : {std::size_t{1}, std::size_t{3000}, std::size_t{70000}, kFullBuffer - 1}) {
        SCOPED_TRACE(before);
        std::string expected(before, 'a');
        OutputFile out;
        ASSERT_TRUE(out.create(folder.path("out.bin")));
        out.write(expected);
        for (const std::size_t room : {kFullBuffer - 1000, std::size_t{5000}, kFullBuffer}) {
            // The caller gets room for that many bytes and has to fill all of it, since the room
            // counts as written. The digits repeat every ten bytes, so a block that is shifted or
            // lost changes the result.
            unsigned char* into = out.append(room);
            for (std::size_t i = 0; i < room; ++i) into[i] = static_cast<unsigned char>('0' + i % 10);
            for (std::size_t i = 0; i < room; ++i) expected += static_cast<char>('0' + i % 10);
        }
        ASSERT_TRUE(out.commit());
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
        EXPECT_TRUE(folder.read("out.bin") == expected);
    }
}

TEST_F(OutputFileTest, ReplacesTheFinalFileOnlyWhenCommitted) {
    folder.write("out.bin", "old content that is longer");
    OutputFile out;
    ASSERT_TRUE(out.create(folder.path("out.bin")));
    out.write("new");
    // Closing finishes the temporary file but does not put it in place. In this state another
    // reader can open it through writtenPath(), and commit() may still follow.
    ASSERT_TRUE(out.close());
    EXPECT_EQ(folder.read("out.bin"), "old content that is longer");
    ASSERT_EQ(folder.temporaryFiles().size(), 1u);
    EXPECT_EQ(out.writtenPath(), folder.temporaryFiles().front());
    EXPECT_EQ(testing::ReadFile(out.writtenPath()), "new");

    ASSERT_TRUE(out.commit());
    EXPECT_EQ(folder.read("out.bin"), "new");
    EXPECT_TRUE(folder.temporaryFiles().empty());
}

// Three ways to end without a commit: an explicit discard, after which commit() has to refuse; an
// object that just goes out of scope; and one on which create() was never called. The checks stand
// after the blocks so that the destructors have run.
TEST_F(OutputFileTest, WhatIsNotCommittedLeavesTheFinalFileAsItWas) {
    folder.write("out.bin", "old");
    {
        OutputFile discarded;
        ASSERT_TRUE(discarded.create(folder.path("out.bin")));
        discarded.write("new");
        discarded.discard();
        EXPECT_FALSE(discarded.commit());
    }
    {
        OutputFile forgotten;
        ASSERT_TRUE(forgotten.create(folder.path("out.bin")));
        forgotten.write("new");
    }
    {
        OutputFile neverStarted;
        EXPECT_FALSE(neverStarted.commit());
    }
    EXPECT_EQ(folder.read("out.bin"), "old");
    EXPECT_TRUE(folder.temporaryFiles().empty());
}

TEST_F(OutputFileTest, SymbolicLinkStaysALinkAndItsFileIsReplaced) {
#ifdef _WIN32
    GTEST_SKIP() << testing::kNoSymbolicLinksOnWindows;
#endif
    fs::create_directory(folder.root() / "real");
    folder.write("real/out.bin", "old");
    // A relative link target is looked up from the link's own folder, so this one leads to
    // real/out.bin. The second link is absolute and its target does not exist.
    fs::create_symlink(fs::path("real") / "out.bin", folder.root() / "link.bin");
    fs::create_symlink(folder.root() / "real" / "missing.bin", folder.root() / "dangling.bin");

    for (const std::string name : {"link.bin", "dangling.bin"}) {
        OutputFile out;
        ASSERT_TRUE(out.create(folder.path(name)));
        out.write("new");
        ASSERT_TRUE(out.commit());
        // Renaming a temporary file onto the link itself would turn the link into a plain file;
        // the output has to replace the file that the link leads to, or create it if it is
        // missing.
        EXPECT_TRUE(fs::is_symlink(folder.root() / name)) << name;
        EXPECT_EQ(folder.read(name), "new");
    }
    EXPECT_EQ(folder.read("real/out.bin"), "new");
    EXPECT_EQ(folder.read("real/missing.bin"), "new");
}

TEST_F(OutputFileTest, KeepsTheAccessRightsOfTheFileItReplaces) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files carry no Unix access rights";
#endif
    folder.write("out.bin", "old");
    // Reading and writing for the owner only, which is narrower than what a new file commonly
    // gets, so rights that were not carried over would show. Nothing is written: an empty output
    // is committed like any other.
    fs::permissions(folder.root() / "out.bin", fs::perms::owner_read | fs::perms::owner_write);
    OutputFile out;
    ASSERT_TRUE(out.create(folder.path("out.bin")));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(fs::status(folder.root() / "out.bin").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(OutputFileTest, CannotCreateInAMissingFolderOrOverAFolder) {
    OutputFile inMissingFolder;
    // Both failures have to come from create(), before a run spends work on an output that could
    // not be put in place.
    EXPECT_FALSE(inMissingFolder.create(folder.path("missing/out.bin")));
    fs::create_directory(folder.root() / "taken");
    OutputFile overFolder;
    EXPECT_FALSE(overFolder.create(folder.path("taken")));
    EXPECT_TRUE(fs::is_directory(folder.root() / "taken"));
}

// Every write to /dev/full fails for lack of space. A device has no temporary file beside it, so
// writtenPath() is the device itself. A few bytes may wait in the buffer without an error, and for
// that reason only commit() is required to report it.
TEST_F(OutputFileTest, DeviceIsWrittenDirectlyAndAFullDiskIsReportedAtTheLatestOnCommit) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    OutputFile out;
    ASSERT_TRUE(out.create("/dev/full"));
    EXPECT_EQ(out.writtenPath(), "/dev/full");
    out.write("a few bytes that cannot be stored");
    EXPECT_FALSE(out.commit());
    EXPECT_TRUE(out.failed());
    // The device must still be one afterwards, not replaced by a regular file of that name.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// What a signal handler, the end of a session or exit() removes: the files still pending, and
// none that was put in place or discarded.
TEST_F(OutputFileTest, PendingFilesAreRemovedOnRequestAndOthersAreNot) {
    OutputFile committed, discarded, pending;
    // All three are created for the same final name, so each needs a temporary name of its own.
    for (OutputFile* output : {&committed, &discarded, &pending}) ASSERT_TRUE(output->create(folder.path("o.bin")));
    committed.write("whole");
    ASSERT_TRUE(committed.commit());
    discarded.discard();
    folder.write("unrelated.bin", "another file");
    // After one commit and one discard a single temporary file is left, the one of the pending
    // output.
    ASSERT_EQ(folder.temporaryFiles(), std::vector<std::string>{pending.writtenPath()});
    // Closed but still pending: Windows takes an open file's name away only when it is closed.
    pending.close();

    RemovePendingTemporaryFiles();

    EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(folder.read("o.bin"), "whole");
    EXPECT_EQ(folder.read("unrelated.bin"), "another file");
    // Its file is already gone at this point; discarding has to cope with that.
    pending.discard();
}

// The ways a run ends with an output unfinished: the unfinished file must go in each.
const struct {
    const char* name;
    void (*end)(OutputFile& output);
} kUnfinishedEnds[] = {
    {"discarded", [](OutputFile& output) { output.discard(); }},
    {"not put in place", [](OutputFile& output) { EXPECT_FALSE(output.commit()); }},
    {"signal", [](OutputFile&) { RemovePendingTemporaryFiles(); }},
};

#ifndef _WIN32
// The output folder renamed or moved during the run: the unfinished file still goes, when the
// output is discarded, when it cannot be put in place any more and on a signal.
TEST_F(OutputFileTest, PartialFileGoesWhereverItsFolderWasMoved) {
    for (const auto& end : kUnfinishedEnds) {
        SCOPED_TRACE(end.name);
        fs::create_directory(folder.path("day"));
        OutputFile output;
        ASSERT_TRUE(output.create(folder.path("day/o.bin")));
        output.write("unfinished");
        // Closed before the folder is renamed, so the removal cannot rely on the output's file
        // still being open.
        ASSERT_TRUE(output.close());
        fs::rename(folder.path("day"), folder.path("moved"));

        end.end(output);

        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
        // After the signal entry the object still believes that it has an output, so it is ended
        // here; for the other entries this is a repeated discard. The moved folder is then removed
        // to let the next round use both names again.
        output.discard();
        fs::remove_all(folder.path("moved"));
    }
}
#endif

// The process's current folder changed during the run, as a file chooser may change it: an
// unfinished file named by a relative path still goes, through its folder's handle or its own.
TEST_F(OutputFileTest, PartialFileGoesWhateverTheCurrentFolderBecomes) {
    fs::create_directory(folder.path("day"));
    fs::create_directory(folder.path("elsewhere"));
    for (const auto& end : kUnfinishedEnds) {
        SCOPED_TRACE(end.name);
        OutputFile output;
        {
            const testing::WorkingFolder survey(folder.root());
            // The path is relative to the survey folder. After the change to elsewhere the same
            // text would mean elsewhere/day/o.bin, which does not exist, so neither removal nor
            // commit may look the path up again.
            ASSERT_TRUE(output.create(Utf8Path(fs::path("day") / "o.bin")));
            output.write("unfinished");
            ASSERT_TRUE(output.close());
            const testing::WorkingFolder other(folder.root() / "elsewhere");

            // Called while the other working folder is still in force; the check for left-over
            // files follows only after the block has ended.
            end.end(output);
        }
        EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
        output.discard();
    }
}

#ifndef _WIN32
// A lock's folder moved while the lock is held: its file still goes when it is let go.
TEST_F(OutputFileTest, LockFileGoesWhereverItsFolderWasMoved) {
    fs::create_directory(folder.path("day"));
    OutputLock lock;
    const std::string outputs[] = {folder.path("day/o.bin"), folder.path("day/o.raw")};
    // One lock covers both outputs of a pair, which are passed together.
    ASSERT_EQ(lock.take(outputs), OutputLock::Result::Taken);
    fs::rename(folder.path("day"), folder.path("moved"));

    lock.release();

    EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
}

TEST_F(OutputFileTest, ExitRemovesThePendingFiles) {
    const pid_t child = ::fork();
    if (child == 0) {
        OutputFile pending;
        const bool created = pending.create(folder.path("o.bin"));
        // std::exit runs the handlers registered for the end of the process but does not destroy
        // local objects. The output's destructor therefore cannot be what removes the file, and
        // the copy of the test's temporary folder object in the child does not delete the folder
        // that the parent still needs. The exit code tells the parent whether there was a file to
        // remove at all.
        std::exit(created ? 0 : 1);  // leaves the output without discarding it
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
}
#endif

TEST(TemporaryNames, SayWhatTheyWereToBecomeAndAreRecognised) {
    // The number is written as eight hex digits with leading zeros, so 0xabc becomes 00000abc.
    EXPECT_EQ(TemporaryNameFor("line7.bin", 0xabc), ".line7.bin.00000abc.ostrelconv-partial");
    EXPECT_TRUE(IsTemporaryName(TemporaryNameFor("line7.bin", 0xabc)));
    // The names a later export of line7.bin looks for, and the lock of its pair.
    EXPECT_EQ(TemporaryPathFor("line7.bin"), ".line7.bin.ostrelconv-partial");
    EXPECT_EQ(KeptPathFor("line7.bin"), ".line7.bin.ostrelconv-kept");
    // Beside the output, in its folder, the root folder included.
    EXPECT_EQ(LockPathFor(JoinPath("day", "line7.bin")), JoinPath("day", ".line7.bin.ostrelconv-lock"));
    EXPECT_EQ(TemporaryPathFor("/line7.raw"), JoinPath("/", ".line7.raw.ostrelconv-partial"));
    for (const char* name : {".line7.bin.ostrelconv-partial", ".line7.bin.ostrelconv-kept", ".line7.bin.ostrelconv-lock"})
        EXPECT_TRUE(IsTemporaryName(name)) << name;
    // A temporary name needs both the leading dot and one of the known endings at its very end;
    // either of them alone is not enough.
    for (const char* name : {"line7.bin", "line7.raw", ".ostrelconv-partial.bin", "x.ostrelconv-partial"})
        EXPECT_FALSE(IsTemporaryName(name)) << name;

    // A long name is cut, never inside a letter: 70 two-byte letters keep 32 of them.
    std::string letters;
    for (int i = 0; i < 70; ++i) letters += "\xC3\xA4";
    // The name part is limited to 64 bytes, which is 32 letters of two bytes. With the one-byte
    // "a" in front, 64 would fall inside a letter, so the cut moves back to 1 + 62 = 63 bytes.
    EXPECT_EQ(TemporaryNameFor(letters, 1), "." + letters.substr(0, 64) + ".00000001.ostrelconv-partial");
    EXPECT_EQ(TemporaryNameFor("a" + letters, 1), ".a" + letters.substr(0, 62) + ".00000001.ostrelconv-partial");
}

// Starts each test with two existing files registered as inputs. They are written before they are
// added, because a path that leads to no file is not known as an input afterwards.
class RunFilesTest : public TempFolderTest {
protected:
    RunFilesTest() {
        positionPath = folder.write("pos.csv", "position data");
        depthPath = folder.write("dep.csv", "depth data...");  // the same size on purpose
        files.addInput(positionPath);
        files.addInput(depthPath);
    }

    std::string positionPath;
    std::string depthPath;
    RunFiles files;
};

TEST_F(RunFilesTest, KnowsAnInputByItsPath) {
    EXPECT_TRUE(files.isInput(positionPath));
    EXPECT_TRUE(files.isInput(depthPath));
}

TEST_F(RunFilesTest, KnowsAnInputByASymbolicLink) {
#ifdef _WIN32
    GTEST_SKIP() << testing::kNoSymbolicLinksOnWindows;
#endif
    fs::create_symlink(positionPath, folder.root() / "symlink.raw");
    EXPECT_TRUE(files.isInput(folder.path("symlink.raw")));
}

TEST_F(RunFilesTest, KnowsAnInputByAnotherName) {
    // A hard link is a second name for the same file with nothing in its path to show it, so the
    // comparison has to be by the file's identity and not by text.
    fs::create_hard_link(depthPath, folder.root() / "hardlink.bin");
    // The folder has to exist, since "sub/.." can be resolved on some systems only through a real
    // folder.
    fs::create_directory(folder.root() / "sub");

    EXPECT_TRUE(files.isInput(folder.path("hardlink.bin")));
    EXPECT_TRUE(files.isInput((folder.root() / "sub" / ".." / "pos.csv").string()));
    EXPECT_TRUE(files.isInput((folder.root() / "." / "dep.csv").string()));
}

TEST_F(RunFilesTest, OtherFilesAreNotInputs) {
    // Same contents and size as pos.csv but a different file, so neither may be taken as proof of
    // identity.
    folder.write("same-size.csv", "position data");
    EXPECT_FALSE(files.isInput(folder.path("same-size.csv")));
    EXPECT_FALSE(files.isInput(folder.path("missing.raw")));
    EXPECT_FALSE(RunFiles().isInput(positionPath));
}

// A catalog may list a file many times and thousands of files: each stays known as an input.
TEST_F(RunFilesTest, KnowsEveryInputOfALongRun) {
    const std::string other = folder.write("other.csv", "other");
    // Adds 10000 paths: the two inputs 2500 times each and 5000 names that do not exist. Neither
    // the repeats nor the missing files may push out an entry, and the file added last has to be
    // found as well.
    for (int pair = 0; pair < 5000; ++pair) {
        files.addInput(pair % 2 == 0 ? positionPath : depthPath);
        files.addInput(folder.path("missing" + std::to_string(pair) + ".csv"));
    }
    files.addInput(other);
    EXPECT_TRUE(files.isInput(positionPath));
    EXPECT_TRUE(files.isInput(depthPath));
    EXPECT_TRUE(files.isInput(other));
    // Was added in the loop, but there is no such file, so it is not reported as an input.
    EXPECT_FALSE(files.isInput(folder.path("missing1.csv")));
}

// Two outputs of a run that name one file: the second would replace the first.
struct OutputPair {
    const char* label;
    std::string first;
    std::string second;
    bool firstMayBeWritten;
    bool secondMayBeWritten;
};

// Each case works on its own copy of the run, so outputs of one case cannot clash with those of
// another. Both outputs are added before either is asked about; that is why the first of two
// clashing paths is refused too, and not just the second.
void ExpectMayWrite(const RunFiles& files, const std::vector<OutputPair>& cases) {
    for (const OutputPair& c : cases) {
        SCOPED_TRACE(c.label);
        RunFiles run = files;
        run.addOutput(c.first);
        run.addOutput(c.second);
        EXPECT_EQ(run.mayWrite(c.first), c.firstMayBeWritten);
        EXPECT_EQ(run.mayWrite(c.second), c.secondMayBeWritten);
    }
}

// Neither output exists when it is compared, so there is no file identity to go by and the paths
// themselves have to be brought to one form.
TEST_F(RunFilesTest, OutputsThatNameOneFileMayNotBeWritten) {
    fs::create_directory(folder.root() / "sub");
    ExpectMayWrite(
        files,
        {
            {"distinct files", folder.path("a.raw"), folder.path("a.bin"), true, true},
            {"one path twice", folder.path("t.raw"), folder.path("t.raw"), false, false},
            {"another spelling", (folder.root() / "sub" / ".." / "s.bin").string(), folder.path("s.bin"), false, false},
#ifdef _WIN32
            {"another case, which Windows file names ignore", folder.path("S.Bin"), folder.path("s.bin"), false, false},
#endif
        });
}

TEST_F(RunFilesTest, OutputsLinkedToOneFileMayNotBeWritten) {
#ifdef _WIN32
    GTEST_SKIP() << testing::kNoSymbolicLinksOnWindows;
#endif
    folder.write("existing.bin", "old");
    // Writing through o.raw would create o.bin, the very file that the other output is to become,
    // so the clash has to be seen by following the link even though its target is missing.
    fs::create_symlink(folder.path("o.bin"), folder.root() / "o.raw");  // o.bin does not exist yet
    fs::create_symlink(folder.path("existing.bin"), folder.root() / "existing.raw");
    // Only this output is refused in its case, because it would overwrite the position data;
    // other.bin shares no file with it and may be written.
    fs::create_symlink(positionPath, folder.root() / "input.raw");
    ExpectMayWrite(files, {
                              {"link to a missing output", folder.path("o.raw"), folder.path("o.bin"), false, false},
                              {"link to an existing output", folder.path("existing.raw"), folder.path("existing.bin"),
                               false, false},
                              {"link to an input", folder.path("input.raw"), folder.path("other.bin"), false, true},
                          });
}

}  // namespace
}  // namespace ostrel
