// Each conversion refuses an output that is one of the run's inputs under any name before it
// creates it, or the input would be lost: the same path, a symbolic link, a hard link, and
// another input of the export.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "raw/position_conversion.h"
#include "sounding/depth_conversion.h"
#include "support/recording_export.h"
#include "support/survey_files.h"
#include "support/temp_folder.h"
#include "text/messages.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// One conversion's own input and output, and how it runs.
struct Conversion {
    // Goes first in the test's name, before the naming, so it has to be made of characters that a
    // test name may hold.
    const char* name;
    const char* input;
    const char* output;
    std::string inputText;
    // A view, not a copy: the message text it points to has to outlive the tests.
    std::string_view refusal;
    // Both conversions are called with the same five arguments, so one test body serves them; what
    // differs, such as the record settings of the depth conversion, stays inside the lambda.
    std::function<ConversionResult(const std::string& input, const std::string& output, const RunFiles& files,
                                   OutputFile& file, ConversionProgress& progress)>
        run;
};

const Conversion kDepth{"Depth",
                        "dep.csv",
                        "line7.bin",
                        testing::DepthFileOfEpochs(2),
                        message::kBinOutputDataError,
                        [](const std::string& input, const std::string& output, const RunFiles& files, OutputFile& file,
                           ConversionProgress& progress) {
                            // The settings are fixed, since nothing the test checks depends on
                            // them.
                            return ConvertDepthData({input, output, {15, 0, 0}}, files, file, progress);
                        }};

const Conversion kPosition{"Position",
                           "pos.csv",
                           "line7.raw",
                           testing::PositionFileOfEpochs(2),
                           message::kRawOutputDataError,
                           [](const std::string& input, const std::string& output, const RunFiles& files,
                              OutputFile& file, ConversionProgress& progress) {
                               return ConvertPositionData({input, output}, files, file, progress);
                           }};

enum class Naming { SamePath, SymbolicLink, HardLink, AnotherInputOfTheExport };

// Points to kDepth or kPosition, which live as long as the program, so copies of a case stay
// valid.
struct OutputOverInput {
    const Conversion* conversion;
    Naming naming;
};

void PrintTo(const OutputOverInput& c, std::ostream* os) {
    // Indexed by the value of Naming, so the texts must keep the order of the enumerators:
    // HardLink is 2 and picks the third. An enumerator added without its text here would read past
    // the end.
    const char* namings[] = {"SamePath", "SymbolicLink", "HardLink", "AnotherInputOfTheExport"};
    *os << c.conversion->name << namings[static_cast<int>(c.naming)];
}

// Joins the folder fixture with the parameter interface; TestWithParam would bring in a second
// ::testing::Test base.
class ConversionOutputTest : public testing::TempFolderTest, public ::testing::WithParamInterface<OutputOverInput> {};

TEST_P(ConversionOutputTest, ThatNamesAnInputIsRefusedBeforeItIsCreated) {
#ifdef _WIN32
    if (GetParam().naming == Naming::SymbolicLink) GTEST_SKIP() << testing::kNoSymbolicLinksOnWindows;
#endif
    const Conversion& conversion = *GetParam().conversion;
    const std::string input = folder.write(conversion.input, conversion.inputText);
    const std::string otherText = "another input of the export";
    // Written and added as an input in all the cases, though only AnotherInputOfTheExport makes
    // the output a name for it.
    const std::string other = folder.write("other.csv", otherText);
    RunFiles files;
    files.addInput(input);
    files.addInput(other);
    std::string output = folder.path(conversion.output);
    std::string named = input;
    // The links are made only now because a hard link needs a file that exists, and both inputs
    // have been written by this point.
    switch (GetParam().naming) {
        case Naming::SamePath: output = input; break;
        case Naming::SymbolicLink: fs::create_symlink(input, output); break;
        case Naming::HardLink: fs::create_hard_link(input, output); break;
        // Here the output is a second name for other.csv, not for the file being converted. A
        // check of the output against the conversion's own input alone would let it through.
        case Naming::AnotherInputOfTheExport:
            fs::create_hard_link(other, output);
            named = other;
            break;
    }
    // The text that must survive belongs to the input the output really names, which is other.csv
    // in one case and the conversion's own input in the rest.
    const std::string namedText = named == other ? otherText : conversion.inputText;

    testing::RecordingExport progress;
    OutputFile file;
    const ConversionResult result = conversion.run(input, output, files, file, progress);

    EXPECT_EQ(result.outcome, ConversionResult::Outcome::Failed);
    EXPECT_EQ(result.message, conversion.refusal);
    // Checked besides the message, which would read the same if the refusal came after an output
    // had been started.
    EXPECT_FALSE(file.pending());
    // Read through the input's own name: a write through the output's path, link or not, would
    // show up here as changed text.
    EXPECT_EQ(testing::ReadFile(named), namedText);
}

INSTANTIATE_TEST_SUITE_P(BothConversions, ConversionOutputTest,
                         ::testing::Values(OutputOverInput{&kDepth, Naming::SamePath},
                                           OutputOverInput{&kDepth, Naming::SymbolicLink},
                                           OutputOverInput{&kDepth, Naming::HardLink},
                                           OutputOverInput{&kDepth, Naming::AnotherInputOfTheExport},
                                           OutputOverInput{&kPosition, Naming::SamePath},
                                           OutputOverInput{&kPosition, Naming::SymbolicLink},
                                           OutputOverInput{&kPosition, Naming::HardLink},
                                           OutputOverInput{&kPosition, Naming::AnotherInputOfTheExport}),
                         [](const auto& info) {
                             // Reuses PrintTo, so the name of a test and its printed parameter
                             // agree: kDepth with HardLink gives "DepthHardLink".
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

}  // namespace
}  // namespace ostrel
