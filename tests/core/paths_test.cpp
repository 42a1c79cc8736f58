/*
 * Checks the path helpers with literal strings alone, so no file or folder has to exist. A table
 * drives the splitting functions over one set of paths, and later tests join names to folders,
 * including a folder that DirectoryPart has just returned. Expected joins differ by platform,
 * whereas the device name and colon checks run everywhere with the same Windows-style input.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/paths.h"

namespace ostrel {
namespace {

struct PathCase {
    std::string path;
    std::string directory;
    std::string name;
    std::string extension;
};

TEST(Paths, SplitIntoFolderNameAndExtension) {
    // An extension starts at the last full stop of the name alone: "line.7.tar.gz" gives ".gz",
    // while the stop in "/run.d/pos" belongs to the folder and gives none. A root folder keeps its
    // slash, which tells "/pos.csv" from the relative "pos.csv".
    const std::vector<PathCase> cases = {
        {"/run/pos.csv", "/run", "pos.csv", ".csv"},
        {"/run/sub/POS.CSV", "/run/sub", "POS.CSV", ".CSV"},
        {"run/pos.csv", "run", "pos.csv", ".csv"},
        {"pos.csv", "", "pos.csv", ".csv"},
        {"/pos.csv", "/", "pos.csv", ".csv"},
        {"/run/.csv", "/run", ".csv", ".csv"},
        {".csv", "", ".csv", ".csv"},
        {"/run/pos", "/run", "pos", ""},
        {"/run.d/pos", "/run.d", "pos", ""},
        {"/run/line.7.tar.gz", "/run", "line.7.tar.gz", ".gz"},
        {"/run/pos.", "/run", "pos.", "."},
        {"", "", "", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DirectoryPart(c.path), c.directory);
        EXPECT_EQ(NamePart(c.path), c.name);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
        // NameStart is an offset into the whole path, 5 for "/run/pos.csv". It may equal the
        // length but not exceed it, or substr throws.
        EXPECT_EQ(c.path.substr(NameStart(c.path)), c.name);
        EXPECT_EQ(PathBeside(c.path, ".lock"), JoinPath(c.directory, ".lock"));
    }
}

#ifdef _WIN32
TEST(Paths, WindowsSeparatorsAndDrives) {
    EXPECT_EQ(DirectoryPart("D:\\run\\pos.csv"), "D:\\run");
    EXPECT_EQ(DirectoryPart("D:\\pos.csv"), "D:\\");
    // The drive's colon ends the folder part even with no backslash after it.
    EXPECT_EQ(NamePart("D:pos.csv"), "pos.csv");
    EXPECT_EQ(ExtensionOf("D:\\run.d\\pos"), "");
}

TEST(Paths, WindowsJoinWritesEverySeparatorAsABackslash) {
    EXPECT_EQ(JoinPath("C:\\x\\y", "d2.csv"), "C:\\x\\y\\d2.csv");
    EXPECT_EQ(JoinPath("C:/x/y", "sub/d2.csv"), "C:\\x\\y\\sub\\d2.csv");
    EXPECT_EQ(JoinPath("C:\\", "d2.csv"), "C:\\d2.csv");
    // No backslash is added after a bare drive: "C:d2.csv" is relative to the drive's current
    // folder, "C:\\d2.csv" lies in its root.
    EXPECT_EQ(JoinPath("C:", "d2.csv"), "C:d2.csv");
    EXPECT_EQ(JoinPath("\\\\server\\share", "d2.csv"), "\\\\server\\share\\d2.csv");
}
#endif

TEST(Paths, JoinPutsANameInsideAFolder) {
#ifdef _WIN32
    EXPECT_EQ(JoinPath("\\run", "line7.raw"), "\\run\\line7.raw");
    EXPECT_EQ(JoinPath("run", ".bin"), "run\\.bin");
#else
    EXPECT_EQ(JoinPath("/run", "line7.raw"), "/run/line7.raw");
    EXPECT_EQ(JoinPath("run", ".bin"), "run/.bin");
    EXPECT_EQ(JoinPath("/run", "a\\b.csv"), "/run/a\\b.csv");  // a backslash is part of a name
#endif
    // A separator here would turn a relative name into one in the root.
    EXPECT_EQ(JoinPath("", "line7.raw"), "line7.raw");
}

TEST(Paths, JoinWithTheRootFolderNamesAFileInTheRoot) {
    const std::string joined = JoinPath(DirectoryPart("/pos.csv"), "line7.raw");
#ifdef _WIN32
    EXPECT_EQ(joined, "\\line7.raw");
#else
    // Either spelling passes, since Linux treats the doubled leading slash as one.
    EXPECT_TRUE(joined == "/line7.raw" || joined == "//line7.raw") << joined;
#endif
}

// What Windows takes for a device whatever the folder: the part before the first full stop, its
// ending spaces dropped, in any case.
TEST(Paths, WindowsDeviceNames) {
    // Superscript one, two and three count as port digits, as 1 to 9 do.
    for (const char* name : {"CON", "con", "prn.raw", "AUX.bin", "Nul.day7.log", "COM1", "com9.raw", "LPT1.bin", "lpt9",
                             "con .raw", "C:\\run\\aux.raw", "run/COM3.bin", "D:nul", "CONIN$", "conout$.raw",
                             "COM\u00B9.raw", "lpt\u00B3", "Com\u00B2.bin"})
        EXPECT_TRUE(IsWindowsDeviceName(name)) << name;
    // Near misses: a port takes exactly one digit and not 0, and a device name as folder, as in
    // "con/line7.raw", does not count.
    for (const char* name :
         {"CONSOLE.raw", "COM0.bin", "COM10.bin", "LPT.raw", "acon.raw", "line7.raw", "con/line7.raw", "", ".con",
          "x.con", "COM", "COM\u00B4.raw", "LPT\u00B9\u00B9", "CONIN.raw"})
        EXPECT_FALSE(IsWindowsDeviceName(name)) << name;
}

// A colon in the file name names a stream of another file on Windows; a drive's is the folder's.
TEST(Paths, ColonsInWindowsFileNames) {
    // In "C:line7:x.raw" the first colon is the drive's; the second one counts.
    for (const char* name : {"line7:x.raw", "C:\\run\\a:b.bin", "run/line7.raw:hidden", "C:line7:x.raw"})
        EXPECT_TRUE(HasColonInWindowsFileName(name)) << name;
    for (const char* name : {"line7.raw", "C:\\run\\line7.raw", "C:line7.raw", "c:/run/line7.raw", "a:b/line7.raw"})
        EXPECT_FALSE(HasColonInWindowsFileName(name)) << name;
}

TEST(Paths, EqualsIgnoringCase) {
    EXPECT_TRUE(EqualsIgnoringCase(".CSV", ".csv"));
    EXPECT_TRUE(EqualsIgnoringCase(".Log", ".lOG"));
    EXPECT_TRUE(EqualsIgnoringCase("", ""));
    // A matching prefix is not enough; the lengths must agree too.
    EXPECT_FALSE(EqualsIgnoringCase(".csv", ".csvx"));
    EXPECT_FALSE(EqualsIgnoringCase(".csv", ".log"));
    EXPECT_FALSE(EqualsIgnoringCase(".csv", ""));
}

}  // namespace
}  // namespace ostrel
