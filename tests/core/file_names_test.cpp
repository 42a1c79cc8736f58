// File names as they reach the program: listed in catalogs that tools of any platform wrote, and
// handed to the file system as UTF-8 text that must never make a conversion throw.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "export/catalog.h"
#include "files/file_system.h"
#include "files/open_file.h"
#include "files/output_file.h"
#include "support/temp_folder.h"
#include "support/utf16_bytes.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolderTest;
using testing::Utf16Bytes;

// Reads on from the catalog's current place until next() returns false. An empty name is a result
// like any other and does not end the loop. Each name is copied into a string of its own, so the
// list does not depend on the text behind the view.
std::vector<std::string> NamesIn(Catalog& catalog) {
    std::vector<std::string> names;
    std::string_view name;
    while (catalog.next(name)) names.emplace_back(name);
    return names;
}

// The contents are a std::string and not a character pointer, so that a case may contain zero
// bytes.
struct CatalogCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> names;
};

class CatalogNames : public TempFolderTest {
protected:
    // Each call writes list.log anew and reads it with a new Catalog, so no case sees the names or
    // the reading position of the one before.
    std::vector<std::string> namesOf(const std::string& bytes) {
        Catalog catalog;
        EXPECT_TRUE(catalog.read(folder.write("list.log", bytes)));
        return NamesIn(catalog);
    }
};

TEST_F(CatalogNames, LinesAreNamesAsTheyStand) {
    // A line feed ends a name and does not begin another, so a file that ends in one has no empty
    // last name, while two in a row give an empty name between them. In the carriage return case
    // only the first one stands directly before a line feed and is dropped; the one at the very
    // end of the file stays in the name.
    const CatalogCase cases[] = {
        {"empty", "", {}},
        {"blanks belong to a name", " a.csv\nb c.csv \n", {" a.csv", "b c.csv "}},
        {"empty line", "a.csv\n\nb.csv\n", {"a.csv", "", "b.csv"}},
        {"carriage return only before a line feed is dropped", "a.csv\r\nb\r.csv\rc\r", {"a.csv", "b\r.csv\rc\r"}},
        {"last line without line feed", "a.csv\nb.csv", {"a.csv", "b.csv"}},
        {"UTF-8 letters", "Messung \xC3\xA4.csv\n\xD0\x96.csv\n", {"Messung \xC3\xA4.csv", "\xD0\x96.csv"}},
#ifndef _WIN32
        {"not UTF-8: the bytes of the name", "Messung \xE4.csv\n", {"Messung \xE4.csv"}},
#endif
    };
    for (const CatalogCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(namesOf(c.bytes), c.names);
    }
}

// Editors save "UTF-8 with BOM"; Windows PowerShell 5 writes "Get-ChildItem -Name > list.log" in
// UTF-16 with a byte-order mark and CR LF line ends.
TEST_F(CatalogNames, AByteOrderMarkIsNoPartOfTheFirstNameAndUtf16IsRead) {
    const auto le = ByteOrder::LittleEndian;
    const auto be = ByteOrder::BigEndian;
    // The UTF-8 marks are separate literals because a hex escape takes in every hex digit that
    // follows, and the letters a and b are such digits. A lone surrogate and a single left-over
    // byte each become U+FFFD, which is EF BF BD in UTF-8. The last case gives its length of 4,
    // since the text would otherwise end at the first zero byte; without a mark the line feed is
    // one byte, and the zero after it becomes a name.
    const CatalogCase cases[] = {
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "a_dpt.csv\r\nb_dpt.csv\r\n",
         {"a_dpt.csv", "b_dpt.csv"}},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", {}},
        {"UTF-8 mark after the start is part of a name",
         "a\n\xEF\xBB\xBF"
         "b\n",
         {"a",
          "\xEF\xBB\xBF"
          "b"}},
        {"UTF-16 little endian",
         Utf16Bytes(u"\uFEFFa_pos.csv\r\nMessung \u00E4.csv\r\n", le),
         {"a_pos.csv", "Messung \xC3\xA4.csv"}},
        {"UTF-16 big endian", Utf16Bytes(u"\uFEFFa_pos.csv\n\u0416.csv", be), {"a_pos.csv", "\xD0\x96.csv"}},
        {"UTF-16 blanks, empty lines and lone carriage returns",
         Utf16Bytes(u"\uFEFF a \r\n\r\nb\rc\n", le),
         {" a ", "", "b\rc"}},
        {"UTF-16 letter beyond the first 65536", Utf16Bytes(u"\uFEFF\U0001D11E.csv", le), {"\xF0\x9D\x84\x9E.csv"}},
        {"UTF-16 lone surrogate", Utf16Bytes(u"\uFEFFa\xD800.csv", be), {"a\xEF\xBF\xBD.csv"}},
        {"UTF-16 odd last byte", Utf16Bytes(u"\uFEFFa.csv", le) + "\n", {"a.csv\xEF\xBF\xBD"}},
        {"UTF-16 mark alone", Utf16Bytes(u"\uFEFF", le), {}},
        {"UTF-16 without a mark is bytes", std::string("a\0\n\0", 4), {std::string("a\0", 2), std::string("\0", 1)}},
    };
    for (const CatalogCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(namesOf(c.bytes), c.names);
    }
}

TEST_F(CatalogNames, AUtf16CatalogMayHoldTheLargestCatalogsBytes) {
    std::string bytes = Utf16Bytes(u"\uFEFF", ByteOrder::LittleEndian);
    const std::string line = Utf16Bytes(u"\u0416\n", ByteOrder::LittleEndian);
    while (bytes.size() + line.size() <= Catalog::kMaxBytes) bytes += line;
    const std::vector<std::string> names = namesOf(bytes);
    EXPECT_EQ(names.size(), (Catalog::kMaxBytes - 2) / 4);
    EXPECT_EQ(names.back(), "\xD0\x96");

    Catalog tooLarge;
    // One more line takes the file over the limit, and the catalog is then refused as a whole, not
    // cut short.
    EXPECT_FALSE(tooLarge.read(folder.write("large.log", bytes + line)));
}

#ifdef _WIN32
// What "dir /b > list.log" writes in a code page: the catalog holds the line's bytes, and the file
// they name is found by reading them in the system's ANSI code page.
TEST_F(CatalogNames, WindowsFindsTheFileOfALineInTheAnsiCodePage) {
    const std::wstring name = L"Messung \u00E4.csv";
    BOOL lost = FALSE;
    char ansi[64];
    // The length is passed without the closing zero, so the result has none either and size is
    // exactly the number of bytes in the name. The flag lost is set when a letter has no place in
    // the code page; the test is then skipped before size is used.
    const int size =
        WideCharToMultiByte(CP_ACP, 0, name.c_str(), static_cast<int>(name.size()), ansi, sizeof ansi, nullptr, &lost);
    if (lost || GetACP() == CP_UTF8) GTEST_SKIP() << "the system's ANSI code page is UTF-8 or has no \"\u00E4\"";
    const std::string line(ansi, static_cast<std::size_t>(size));
    EXPECT_EQ(namesOf(line + "\r\n"), std::vector<std::string>{line});
    const std::string file = folder.write("Messung \xC3\xA4.csv", "");
    // The folder is first brought to backslashes because the two paths are compared as text.
    EXPECT_EQ(ListedPath(Utf8Path(std::filesystem::path(folder.root()).make_preferred()), line), file);
}
#endif

class FileNames : public TempFolderTest {};

TEST_F(FileNames, BeyondAsciiReachTheFileSystemAndComeBack) {
    // The names hold letters of two and four UTF-8 bytes; the last one needs a surrogate pair in
    // UTF-16.
    for (const std::string name : {"Messung \xC3\xA4", "\xD0\x96", "\xF0\x9D\x84\x9E"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.path(name);
        std::FILE* file = OpenFile(path, "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        EXPECT_EQ(KindOfFile(path), FileKind::Regular);
        // Looks for the file through std::filesystem as well, so that a name garbled in the same
        // way by OpenFile and KindOfFile would not pass.
        EXPECT_TRUE(fs::exists(folder.root() / FsPath(name)));
        EXPECT_EQ(Utf8Path(FsPath(path)), path);
    }
    std::vector<std::string> listed;
    for (const auto& entry : fs::directory_iterator(folder.root())) listed.push_back(Utf8Path(entry.path().filename()));
    // A folder is listed in no fixed order, so the names are sorted by their bytes: M, then D0,
    // then F0.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Messung \xC3\xA4", "\xD0\x96", "\xF0\x9D\x84\x9E"}));
}

#ifdef _WIN32
// Windows names files in UTF-16: text that is not UTF-8 names no file, and nothing throws.
TEST_F(FileNames, WindowsTextThatIsNotUtf8NamesNoFile) {
    // The byte E4 announces a letter of three bytes, but a full stop follows it, so the text is
    // not valid UTF-8.
    const std::string notUtf8 = "Messung \xE4.csv";
    EXPECT_NO_THROW(EXPECT_TRUE(FsPath(notUtf8).empty()));
    EXPECT_EQ(OpenFile(notUtf8, "rb"), nullptr);
    EXPECT_EQ(KindOfFile(notUtf8), FileKind::Missing);
    EXPECT_FALSE(IdentityOf(notUtf8).has_value());
    // A path that cannot be converted comes back unchanged, not empty.
    EXPECT_EQ(FollowLinks(notUtf8), notUtf8);
    // No output is begun under another name, in the folder or in the current one.
    OutputFile output;
    EXPECT_FALSE(output.create(Utf8Path(folder.root()) + "\\" + notUtf8));
    EXPECT_EQ(folder.temporaryFiles(), std::vector<std::string>{});
    // An empty path joined with a temporary name would mean the current folder, so that folder is
    // searched too.
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        EXPECT_FALSE(IsTemporaryName(Utf8Path(entry.path().filename()))) << Utf8Path(entry.path());
    }
}
#else
// Elsewhere a name is the bytes it is, UTF-8 or not.
TEST_F(FileNames, ThatAreNotUtf8AreTheBytesTheyAre) {
    // The same byte that names no file on Windows is kept here through opening, looking up and
    // converting there and back.
    const std::string path = folder.path("Messung \xE4.csv");
    std::FILE* file = OpenFile(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(KindOfFile(path), FileKind::Regular);
    EXPECT_EQ(Utf8Path(FsPath(path)), path);
}
#endif

}  // namespace
}  // namespace ostrel
