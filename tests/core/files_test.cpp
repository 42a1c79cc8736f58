#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files/output_file.h"
#include "files/run_inputs.h"
#include "support/temp_folder.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolderTest;

class OutputFileTest : public TempFolderTest {};

TEST_F(OutputFileTest, WritesEveryByteUnchanged)
{
    std::string bytes("line\nwith\r\nends and a \0 byte", 29);
    bytes += std::string(1 << 20, 'x');
    bytes += "tail";

    OutputFile out;
    ASSERT_TRUE(out.create(folder.path("out.bin")));
    out.write(bytes.substr(0, 10));
    out.write(bytes.substr(10));
    EXPECT_FALSE(out.failed());
    EXPECT_TRUE(out.close());
    EXPECT_EQ(folder.read("out.bin"), bytes);
}

TEST_F(OutputFileTest, TruncatesAnExistingFile)
{
    folder.write("out.bin", "old content that is longer");
    OutputFile out;
    ASSERT_TRUE(out.create(folder.path("out.bin")));
    out.write("new");
    ASSERT_TRUE(out.close());
    EXPECT_EQ(folder.read("out.bin"), "new");
}

TEST_F(OutputFileTest, CannotCreateInAMissingFolderOrOverAFolder)
{
    OutputFile inMissingFolder;
    EXPECT_FALSE(inMissingFolder.create(folder.path("missing/out.bin")));
    fs::create_directory(folder.root() / "taken");
    OutputFile overFolder;
    EXPECT_FALSE(overFolder.create(folder.path("taken")));
}

TEST_F(OutputFileTest, FullDiskIsReportedAtTheLatestOnClose)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    OutputFile out;
    ASSERT_TRUE(out.create("/dev/full"));
    out.write("a few bytes that cannot be stored");
    EXPECT_FALSE(out.close());
    EXPECT_TRUE(out.failed());
}

class RunInputsTest : public TempFolderTest {
protected:
    RunInputsTest()
    {
        positionPath = folder.write("pos.csv", "position data");
        depthPath = folder.write("dep.csv", "depth data...");  // the same size on purpose
        inputs.add(positionPath);
        inputs.add(depthPath);
    }

    std::string positionPath;
    std::string depthPath;
    RunInputs inputs;
};

TEST_F(RunInputsTest, KnowsAnInputByItsPath)
{
    EXPECT_TRUE(inputs.contains(positionPath));
    EXPECT_TRUE(inputs.contains(depthPath));
}

TEST_F(RunInputsTest, KnowsAnInputByAnotherName)
{
    fs::create_symlink(positionPath, folder.root() / "symlink.raw");
    fs::create_hard_link(depthPath, folder.root() / "hardlink.bin");
    fs::create_directory(folder.root() / "sub");

    EXPECT_TRUE(inputs.contains(folder.path("symlink.raw")));
    EXPECT_TRUE(inputs.contains(folder.path("hardlink.bin")));
    EXPECT_TRUE(inputs.contains((folder.root() / "sub" / ".." / "pos.csv").string()));
    EXPECT_TRUE(inputs.contains((folder.root() / "." / "dep.csv").string()));
}

TEST_F(RunInputsTest, OtherFilesAreNotInputs)
{
    folder.write("same-size.csv", "position data");
    EXPECT_FALSE(inputs.contains(folder.path("same-size.csv")));
    EXPECT_FALSE(inputs.contains(folder.path("missing.raw")));
    EXPECT_FALSE(RunInputs().contains(positionPath));
}

}  // namespace
}  // namespace ostrel
