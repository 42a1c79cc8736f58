/*
 * Checks what the inspections count and which checks they fail, for sounding files, raw survey
 * files and the two together. One group runs the real export on small generated CSV files or the
 * shipped sample and inspects its output, so the writer and the inspector are held to the same
 * format. Another starts from synthetic good files, applies one damage at a time and compares the
 * full set of failed check names. Each test follows the same path: write a file, inspect it, turn
 * the inspection into checks, compare. The last group tests the reading of single lines and the
 * formatting of times.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/export_command.h"
#include "inspect/epoch_alignment.h"
#include "inspect/raw_inspection.h"
#include "inspect/report.h"
#include "inspect/sounding_inspection.h"
#include "text/time_text.h"
#include "raw/raw_survey_lines.h"
#include "sounding/sounding_record.h"
#include "support/recording_export.h"
#include "support/system_texts.h"
#include "support/temp_folder.h"
#include "synthetic_files.h"

namespace ostrel::inspect {
namespace {

using ostrel::testing::RecordingExport;
using ostrel::testing::TempFolderTest;
using Values = std::map<std::int16_t, std::int64_t>;

constexpr std::int32_t kTen = 10 * 3600 * 1000;  // 10:00:00.000

// Tests compare this whole set, so a check that fails unexpectedly is caught as well as one that
// wrongly passes. A check that passed with a warning is not in it; WarnedChecks collects those.
std::set<std::string> FailedChecks(const std::vector<Check>& checks) {
    std::set<std::string> failed;
    for (const Check& check : checks)
        if (!check.passed) failed.insert(check.name);
    return failed;
}

std::set<std::string> WarnedChecks(const std::vector<Check>& checks) {
    std::set<std::string> warned;
    for (const Check& check : checks)
        if (check.warned) warned.insert(check.name);
    return warned;
}

// ---------------------------------------------------------------------------------------------
// What the conversions wrote for a small survey run

// hh:mm:ss.ss of 10:00:00 plus half seconds.
std::string TimeText(int halfSeconds) {
    // 5 half seconds give 2 whole seconds and a remainder, so "10:00:02.50". The minutes are
    // fixed, so halfSeconds has to stay from 0 to 119.
    const int seconds = halfSeconds / 2;
    return "10:00:" + std::string(seconds < 10 ? "0" : "") + std::to_string(seconds) +
           (halfSeconds % 2 ? ".50" : ".00");
}

// epochs depth epochs (an "H" and an "L" line each) and one position line more, the run's end;
// the scale is 20 m for the first three position lines and 40 m after.
void WriteSurveyRun(const ostrel::testing::TempFolder& folder, int epochs, int timeShiftHalfSeconds = 0) {
    // Three heading lines, then the samples; the text is built in memory and written in one go at
    // the end.
    std::string depth = "Echo sounder export\nChannels H L\nRecord,Time,Gain,Channel,Samples\n";
    for (int i = 0; i < epochs; ++i) {
        // The shift moves the depth times alone. The position times stay on the half-second grid,
        // which is how a test makes the two files disagree.
        for (const char channel : {'H', 'L'})
            depth += "1," + TimeText(i + timeShiftHalfSeconds) + ",0," + channel + "," + std::string(250, '1') + "\n";
    }
    std::string position = "Y,X,Depth H,Depth L,Flag,Time\n";
    // The loop includes epochs itself, which gives the extra position line that closes the run.
    for (int i = 0; i <= epochs; ++i) {
        position += "5432000.00,512000.00,14.75,14.87,0," + TimeText(i);
        // The text so far holds 6 fields. Fields 7 to 41 are filled with zeros so that the scale
        // lands in field 42.
        for (int field = 7; field <= 41; ++field) position += ",0";
        position += i < 3 ? ",20\n" : ",40\n";
    }
    folder.write("pos.csv", position);
    folder.write("dpt.csv", depth);
}

class ExportedSurvey : public TempFolderTest {
protected:
    // ASSERT_EQ returns from this function alone, not from the test that called it. After a failed
    // export the test goes on and fails again when it opens the files.
    void exportRun(int epochs, int timeShiftHalfSeconds = 0) {
        WriteSurveyRun(folder, epochs, timeShiftHalfSeconds);
        RecordingExport run;
        run.request.positionInput = folder.path("pos.csv");
        run.request.depthInput = folder.path("dpt.csv");
        run.request.outputName = "line7";
        ASSERT_EQ(run.execute(ExportSinglePair).outcome, ExportReport::Outcome::Done) << run.statusLine();
    }
    std::string soundingPath() const { return folder.path("line7.bin"); }
    std::string rawPath() const { return folder.path("line7.raw"); }
};

// The survey shipped in samples/: 8 epochs, 16 depth lines, 9 position lines, half a second apart
// from 08:15:00.
using SampleSurvey = TempFolderTest;

TEST_F(SampleSurvey, OutputsHaveTheExpectedSummary) {
    // The samples are copied so that the export works in the temporary folder and the shipped
    // folder gains no files.
    for (const char* name : {"sample_pos.csv", "sample_dpt.csv"})
        std::filesystem::copy_file(std::filesystem::path(OSTREL_SAMPLES_DIR) / name, folder.root() / name);
    RecordingExport run;
    run.request.positionInput = folder.path("sample_pos.csv");
    run.request.depthInput = folder.path("sample_dpt.csv");
    run.request.outputName = "sample";
    ASSERT_EQ(run.execute(ExportSinglePair).outcome, ExportReport::Outcome::Done) << run.statusLine();

    const SoundingInspectionResult sounding = InspectSoundingFile(folder.path("sample.bin"));
    ASSERT_TRUE(sounding.ok()) << sounding.error;
    const SoundingInspection& s = sounding.inspection;
    EXPECT_EQ(s.records, 16);
    // An epoch is a pair of records, one for each channel, so 16 records make 8.
    EXPECT_EQ(s.epochs(), 8);
    EXPECT_EQ(s.channelH, 8);
    EXPECT_EQ(s.otherChannel, 8);
    EXPECT_EQ(TimeOfDayText(*s.firstTime), "08:15:00.000");
    EXPECT_EQ(TimeOfDayText(*s.lastTime), "08:15:03.500");
    EXPECT_EQ(s.drafts, (Values{{15, 16}}));
    EXPECT_EQ(FailedChecks(SoundingChecks(s)), std::set<std::string>{});

    const RawInspectionResult raw = InspectRawSurveyFile(folder.path("sample.raw"));
    ASSERT_TRUE(raw.ok()) << raw.error;
    const RawInspection& r = raw.inspection;
    // 13 header lines, the opening FIX mark, 3 lines (POS, EC2, DFT) for each of 9 epochs, and the
    // closing FIX mark.
    EXPECT_EQ(r.lines, 13 + 1 + 3 * 9 + 1);
    EXPECT_EQ(r.epochs, 9);
    EXPECT_EQ(TimeOfDayText(*r.firstTime), "08:15:00.000");
    EXPECT_EQ(TimeOfDayText(*r.lastTime), "08:15:04.000");
    EXPECT_EQ(r.fixMarks, 2);
    EXPECT_EQ(FailedChecks(RawChecks(r)), std::set<std::string>{});

    const EpochAlignmentResult aligned = AlignEpochs(folder.path("sample.bin"), folder.path("sample.raw"));
    ASSERT_TRUE(aligned.ok()) << aligned.error;
    EXPECT_TRUE(aligned.alignment.countsAgree());
    // The ninth raw survey epoch is the end of the run and has no sounding to compare with.
    EXPECT_EQ(aligned.alignment.times.compared(), 8);
    EXPECT_EQ(FailedChecks(AlignmentChecks(aligned.alignment)), std::set<std::string>{});
}

// Every time of day the export writes from a valid time passes, the end of the day included:
// 23:59:59.9996 is written 86400.000 in the raw survey file.
TEST_F(ExportedSurvey, EveryTimeOfTheDayTheExportWritesPasses) {
    // The values lie on both sides of the points where rounding to milliseconds changes the
    // result. 23:59:59.9994 still rounds down to 23:59:59.999, while 23:59:59.9996 rounds up to
    // the end of the day.
    for (const char* time : {"0:0:0", "12:0:0.0005", "23:59:59.9994", "23:59:59.9995", "23:59:59.9996", "23:59:59.9999"}) {
        SCOPED_TRACE(time);
        std::string depth = "Echo sounder export\nChannels H L\nRecord,Time,Gain,Channel,Samples\n";
        for (const char channel : {'H', 'L'}) depth += std::string("1,") + time + ",0," + channel + "," + std::string(250, '1') + "\n";
        std::string position = "Y,X,Depth H,Depth L,Flag,Time\n";
        // One depth epoch needs two position lines, the second being the end of the run. Both
        // carry the same time, so equal neighbouring times must not count as a step back.
        for (int line = 0; line < 2; ++line) {
            position += std::string("5432000.00,512000.00,14.75,14.87,0,") + time;
            for (int field = 7; field <= 41; ++field) position += ",0";
            position += ",20\n";
        }
        folder.write("pos.csv", position);
        folder.write("dpt.csv", depth);
        RecordingExport run;
        run.request.positionInput = folder.path("pos.csv");
        run.request.depthInput = folder.path("dpt.csv");
        run.request.outputName = "line7";
        ASSERT_EQ(run.execute(ExportSinglePair).outcome, ExportReport::Outcome::Done) << run.statusLine();

        // Both files go in together, which makes the report hold an entry for the export besides
        // the two for the files.
        const InspectionReport report =
            InspectFiles({{soundingPath(), ExportedFileKind::Sounding}, {rawPath(), ExportedFileKind::Raw}});
        for (const FileReport& file : report.files) EXPECT_EQ(FailedChecks(file.checks), std::set<std::string>{});
        // The next line reads exports[0], so the test must stop here if there is none.
        ASSERT_EQ(report.exports.size(), 1u);
        EXPECT_EQ(FailedChecks(report.exports[0].checks), std::set<std::string>{});
        EXPECT_EQ(report.verdict, Verdict::Passed);
    }
}

TEST(TimesOfTheDay, RunFromMidnightToTheNextMidnight) {
    struct Case {
        std::int64_t milliseconds;
        bool passed;
    };
    // Both ends of the day are allowed: 0 and 86'400'000 pass, and one millisecond beyond either
    // fails.
    const Case cases[] = {{-1, false}, {0, true}, {86'399'999, true}, {86'400'000, true}, {86'400'001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        TimesOutsideTheDay times;
        times.add(0, c.milliseconds);
        EXPECT_EQ(TimesOfDayCheck(times, "epoch").passed, c.passed);
    }
}

// A record with 0 m scale width or end of scale passes with a warning that names the first.
TEST_F(ExportedSurvey, RecordsWithoutAScaleAreWarnedOf) {
    struct Case {
        const char* label;
        std::int16_t scaleWidth;
        std::int16_t endOfScale;
        std::string detail;  // "" when nothing is warned of
    };
    // Zero is what counts as no scale; negative values give no warning. A record with both values
    // at 0 is counted once, so the last case still reports 2 records.
    const Case cases[] = {
        {"both scales", 20, 40, ""},
        {"negative scales", -3, -3, ""},
        {"no scale width", 0, 40, "2 records have 0 m scale width or end of scale; first: record 2"},
        {"no end of scale", 20, 0, "2 records have 0 m scale width or end of scale; first: record 2"},
        {"neither", 0, 0, "2 records have 0 m scale width or end of scale; first: record 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string file = ostrel::testing::SoundingFile(3, kTen, ostrel::testing::Silence, ostrel::testing::Silence);
        // Records 2 and 3 are the H and L records of epoch 1, hence "2 records" and "first: record
        // 2" in the expected texts.
        for (const std::size_t record : {2, 3}) {
            auto* header = reinterpret_cast<unsigned char*>(file.data()) + record * sounding::kRecordSize;
            sounding::StoreInt16(header + sounding::kScaleWidthOffset, c.scaleWidth);
            sounding::StoreInt16(header + sounding::kEndOfScaleOffset, c.endOfScale);
        }
        const SoundingInspectionResult result = InspectSoundingFile(folder.write("s.bin", file));
        ASSERT_TRUE(result.ok()) << result.error;
        const std::vector<Check> checks = SoundingChecks(result.inspection);
        EXPECT_EQ(FailedChecks(checks), std::set<std::string>{});
        EXPECT_EQ(WarnedChecks(checks), c.detail.empty() ? std::set<std::string>{} : std::set<std::string>{"scales"});
        const auto scales = std::find_if(checks.begin(), checks.end(), [](const Check& check) { return check.name == "scales"; });
        // The scales check is listed even when there is nothing to warn of, so this holds for the
        // first two cases too.
        ASSERT_NE(scales, checks.end());
        if (!c.detail.empty()) {
            EXPECT_EQ(scales->detail, c.detail);
        }
    }
}

TEST_F(ExportedSurvey, SoundingFileSummaryAndChecks) {
    exportRun(6);
    const SoundingInspectionResult result = InspectSoundingFile(soundingPath());
    ASSERT_TRUE(result.ok()) << result.error;
    const SoundingInspection& s = result.inspection;
    EXPECT_EQ(s.records, 12);
    EXPECT_EQ(s.epochs(), 6);
    // A record takes 535 bytes, whatever its samples hold.
    EXPECT_EQ(s.bytes(), 12 * 535);
    EXPECT_EQ(s.trailingBytes, 0);
    EXPECT_EQ(s.channelH, 6);
    EXPECT_EQ(s.otherChannel, 6);
    EXPECT_EQ(TimeOfDayText(*s.firstTime), "10:00:00.000");
    // Epoch 5 is the last one, 5 half seconds after the start.
    EXPECT_EQ(TimeOfDayText(*s.lastTime), "10:00:02.500");
    EXPECT_EQ(s.drafts, (Values{{15, 12}}));
    // The first three epochs have scale 20 and the next three 40, with two records each, so both
    // values are counted 6 times.
    EXPECT_EQ(s.scaleWidths, (Values{{20, 6}, {40, 6}}));
    EXPECT_EQ(s.endsOfScale, (Values{{20, 6}, {40, 6}}));
    EXPECT_EQ(FailedChecks(SoundingChecks(s)), std::set<std::string>{});
}

TEST_F(ExportedSurvey, RawSurveyFileSummaryAndChecks) {
    exportRun(6);
    const RawInspectionResult result = InspectRawSurveyFile(rawPath());
    ASSERT_TRUE(result.ok()) << result.error;
    const RawInspection& r = result.inspection;
    EXPECT_EQ(r.lines, 13 + 1 + 3 * 7 + 1);
    EXPECT_FALSE(r.headerMismatch);
    EXPECT_EQ(r.epochs, 7);
    EXPECT_EQ(TimeOfDayText(*r.firstTime), "10:00:00.000");
    // Half a second later than the last sounding, because of the position line that ends the run.
    EXPECT_EQ(TimeOfDayText(*r.lastTime), "10:00:03.000");
    EXPECT_EQ(r.unreadableLines.count, 0);
    ASSERT_EQ(r.fixMarks, 2);
    EXPECT_EQ(r.firstFixMarks[0].code, 0);
    // The opening mark follows the 13 header lines and the 3 lines of epoch 0.
    EXPECT_EQ(r.firstFixMarks[0].line, 17);
    // Although it stands right after epoch 0, the opening mark carries the time of epoch 1. The
    // closing mark has code 1, is the last line of the file and carries the last epoch's time.
    EXPECT_EQ(TimeOfDayText(r.firstFixMarks[0].milliseconds), "10:00:00.500");
    EXPECT_EQ(r.firstFixMarks[1].code, 1);
    EXPECT_EQ(r.firstFixMarks[1].line, r.lines);
    EXPECT_EQ(TimeOfDayText(r.firstFixMarks[1].milliseconds), "10:00:03.000");
    EXPECT_EQ(FailedChecks(RawChecks(r)), std::set<std::string>{});
}

TEST_F(ExportedSurvey, BothFilesOfTheExportLineUp) {
    exportRun(6);
    const EpochAlignmentResult result = AlignEpochs(soundingPath(), rawPath());
    ASSERT_TRUE(result.ok()) << result.error;
    // 6 against 7 is what a sound export looks like, so the check of the counts must pass with one
    // raw survey epoch more.
    EXPECT_EQ(result.alignment.soundingEpochs, 6);
    EXPECT_EQ(result.alignment.rawEpochs, 7);
    EXPECT_EQ(result.alignment.times.compared(), 6);
    EXPECT_EQ(FailedChecks(AlignmentChecks(result.alignment)), std::set<std::string>{});
}

TEST_F(ExportedSurvey, DepthTimesHalfASecondLateDoNotLineUp) {
    // Sounding epoch i is now at the time of raw survey epoch i + 1. Epochs are compared by
    // position and not matched by time, so all 6 differ, starting with epoch 0, and the counts
    // still agree.
    exportRun(6, 1);
    const EpochAlignmentResult result = AlignEpochs(soundingPath(), rawPath());
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.alignment.times.differing(), 6);
    EXPECT_EQ(result.alignment.times.firstEpoch(), 0);
    EXPECT_EQ(result.alignment.times.firstSounding(), kTen + 500);
    EXPECT_EQ(result.alignment.times.firstRaw(), kTen);
    EXPECT_EQ(FailedChecks(AlignmentChecks(result.alignment)), std::set<std::string>{"epoch times"});
}

TEST_F(ExportedSurvey, TimesWithinOneMillisecondAgreeAndCountsAreThoseTheExportCompares) {
    // Sounding epochs at 10:00:00.001 and 10:00:00.502 against raw survey epochs at .000 and .500.
    std::string sounding;
    for (const std::int32_t time : {kTen + 1, kTen + 502}) {
        sounding += ostrel::testing::SoundingRecord('H', time, ostrel::testing::Silence);
        sounding += ostrel::testing::SoundingRecord('L', time, ostrel::testing::Silence);
    }
    folder.write("a.bin", sounding);
    folder.write("a.raw", ostrel::testing::RawSurveyFile({36000.0, 36000.5}));
    EpochAlignmentResult result = AlignEpochs(folder.path("a.bin"), folder.path("a.raw"));
    ASSERT_TRUE(result.ok());
    // Epoch 0 is 1 ms apart and agrees; epoch 1 is 2 ms apart and does not. The counts fail as
    // well, as 2 sounding epochs call for 3 in the raw survey file.
    EXPECT_EQ(FailedChecks(AlignmentChecks(result.alignment)), (std::set<std::string>{"epoch times", "epoch counts"}));
    EXPECT_EQ(result.alignment.times.firstEpoch(), 1);

    // 36000.501 against 10:00:00.502 is again 1 ms apart, and the third epoch puts the counts
    // right, so nothing fails.
    folder.write("a.raw", ostrel::testing::RawSurveyFile({36000.0, 36000.501, 36001.0}));
    result = AlignEpochs(folder.path("a.bin"), folder.path("a.raw"));
    EXPECT_EQ(FailedChecks(AlignmentChecks(result.alignment)), std::set<std::string>{});
}

TEST_F(ExportedSurvey, AlignmentOfAMissingFileIsAnError) {
    exportRun(2);
    // Why, in the system's words.
    EXPECT_EQ(AlignEpochs(soundingPath(), folder.path("none.raw")).error,
              "raw survey file: cannot be opened: " + testing::MissingFileReason());
    EXPECT_EQ(AlignEpochs(folder.path("none.bin"), rawPath()).error,
              "sounding file: cannot be opened: " + testing::MissingFileReason());
}

// ---------------------------------------------------------------------------------------------
// A damaged sounding file

constexpr std::int32_t kHours596 = 596 * 3600 * 1000;

// Four good epochs, H and L, from 10:00:00 every 500 ms.
std::string GoodSoundingFile() {
    // This makes 8 records, numbered from 0: epoch n holds record 2n for H and record 2n + 1 for
    // L. The damages below rely on this numbering.
    return ostrel::testing::SoundingFile(4, kTen, ostrel::testing::Silence, ostrel::testing::Silence);
}

unsigned char* RecordAt(std::string& file, int record) {
    // The pointer leads into the string's own buffer, so it is valid until the string changes its
    // size. record must lie within the file, as nothing checks it.
    return reinterpret_cast<unsigned char*>(file.data()) + record * sounding::kRecordSize;
}

void SetRecordTime(std::string& file, int record, std::int32_t milliseconds) {
    sounding::StoreInt32(RecordAt(file, record) + sounding::kTimeOffset, milliseconds);
}

struct SoundingDamage {
    const char* label;
    // Changes the file's bytes in place; it may also change their number.
    std::function<void(std::string&)> damage;
    std::set<std::string> failedChecks;
};

class DamagedSoundingFile : public TempFolderTest {
protected:
    SoundingInspection inspect(const std::string& bytes) {
        // Damage is a finding and not a read error, so ok() must hold even for an empty file. The
        // checks made from the result tell what is wrong.
        const SoundingInspectionResult result = InspectSoundingFile(folder.write("damaged.bin", bytes));
        EXPECT_TRUE(result.ok()) << result.error;
        return result.inspection;
    }
};

TEST_F(DamagedSoundingFile, EachDamageFailsItsChecks) {
    // One damage can fail several checks. Cutting the last record also leaves its H partner alone,
    // so the channel pairs fail too. One byte too many spoils no pair, and an empty file has no
    // partial record to complain of.
    const SoundingDamage damages[] = {
        {"undamaged", [](std::string&) {}, {}},
        {"last record cut short", [](std::string& f) { f.resize(f.size() - 200); }, {"whole records", "channel pairs"}},
        {"a byte too many", [](std::string& f) { f += '\0'; }, {"whole records"}},
        {"channels of records 1 and 2 swapped",
         [](std::string& f) {
             // Flag 0 marks H and 1 marks the other channel. After the swap epoch 0 holds two H
             // records and epoch 1 two of the other.
             RecordAt(f, 1)[sounding::kChannelFlagOffset] = 0;
             RecordAt(f, 2)[sounding::kChannelFlagOffset] = 1;
         },
         {"channel pairs"}},
        {"epoch 2 earlier than epoch 1",
         [](std::string& f) {
             // Both records of epoch 2 go to 09:59:59, so the pair still agrees with itself and
             // the order in time is the one thing broken.
             SetRecordTime(f, 4, kTen - 1000);
             SetRecordTime(f, 5, kTen - 1000);
         },
         {"time order"}},
        {"marker of record 3 lost",
         [](std::string& f) { RecordAt(f, 3)[sounding::kMarkerOffset] = 0; },
         {"record headers"}},
        {"reserved byte of record 6 set", [](std::string& f) { RecordAt(f, 6)[0] = 1; }, {"record headers"}},
        {"empty file", [](std::string& f) { f.clear(); }, {"records present"}},
        {"only a cut record", [](std::string& f) { f.resize(100); }, {"records present", "whole records"}},
        {"epoch 1 before midnight",
         [](std::string& f) {
             // One second before midnight is -1000 ms. That is outside the day and also earlier
             // than epoch 0, so two checks fail.
             SetRecordTime(f, 2, -1000);
             SetRecordTime(f, 3, -1000);
         },
         {"times of day", "time order"}},
        {"epoch 3 hundreds of hours on",
         [](std::string& f) {
             // The last epoch jumps forward, which breaks no order however far it goes; the time
             // is merely outside the day. 596 hours are 2,145,600,000 ms, just within a 32-bit
             // integer.
             SetRecordTime(f, 6, kHours596);
             SetRecordTime(f, 7, kHours596);
         },
         {"times of day"}},
        // A step back of more than half a day, but not from the late hours to the early ones.
        {"from +596 h to -596 h",
         [](std::string& f) {
             // Records 4 and 5 get the positive time, 6 and 7 the negative one. The step back must
             // not be taken for midnight.
             for (int record = 4; record < 8; ++record) SetRecordTime(f, record, record < 6 ? kHours596 : -kHours596);
         },
         {"times of day", "time order"}},
    };
    for (const SoundingDamage& d : damages) {
        SCOPED_TRACE(d.label);
        // A fresh file for each case keeps the damages from adding up.
        std::string file = GoodSoundingFile();
        d.damage(file);
        EXPECT_EQ(FailedChecks(SoundingChecks(inspect(file))), d.failedChecks);
    }
}

TEST_F(DamagedSoundingFile, TruncatedRecordIsCountedApart) {
    std::string file = GoodSoundingFile();
    file.resize(file.size() - 200);
    const SoundingInspection s = inspect(file);
    EXPECT_EQ(s.records, 7);
    // 8 records are 4280 bytes and 4080 are left; 7 whole records take 3745 of them, so 335
    // remain.
    EXPECT_EQ(s.trailingBytes, 335);
    // The seventh record has no partner, so it does not make a fourth epoch.
    EXPECT_EQ(s.epochs(), 3);
    // bytes() includes the incomplete record and so equals the size of the file.
    EXPECT_EQ(s.bytes(), static_cast<std::int64_t>(file.size()));
}

TEST_F(DamagedSoundingFile, SwappedChannelsNameTheFirstEpoch) {
    std::string file = GoodSoundingFile();
    // Record 3 is the second of epoch 1 and record 4 the first of epoch 2, so both epochs are
    // mismatched and epoch 1 is named.
    RecordAt(file, 3)[sounding::kChannelFlagOffset] = 0;
    RecordAt(file, 4)[sounding::kChannelFlagOffset] = 1;
    const SoundingInspection s = inspect(file);
    EXPECT_EQ(s.mismatchedPairs.count, 2);
    EXPECT_EQ(s.mismatchedPairs.first, 1);
    // The totals stay at 4 each, so counting the channels would not reveal the swap; the pairs
    // have to be looked at one by one.
    EXPECT_EQ(s.channelH, 4);
    EXPECT_EQ(s.otherChannel, 4);
}

TEST_F(DamagedSoundingFile, BackwardsTimeNamesTheRecordAndBothTimes) {
    std::string file = GoodSoundingFile();
    // Record 4 keeps 10:00:01.000, so the step back lies inside epoch 2. Times are therefore
    // compared from record to record, not from epoch to epoch.
    SetRecordTime(file, 5, kTen + 200);
    const SoundingInspection s = inspect(file);
    EXPECT_EQ(s.timeSteps.backwards.count, 1);
    EXPECT_EQ(s.timeSteps.backwards.first, 5);
    EXPECT_EQ(s.timeSteps.firstBackwardsFrom, kTen + 1000);
    EXPECT_EQ(s.timeSteps.firstBackwardsTo, kTen + 200);
    const std::vector<Check> checks = SoundingChecks(s);
    // This relies on the time order check being the last in the list.
    EXPECT_NE(checks.back().detail.find("record 5 at 10:00:00.200 after 10:00:01.000"), std::string::npos)
        << checks.back().detail;
}

TEST_F(DamagedSoundingFile, PassingMidnightIsNoStepBack) {
    // 23:59:59.500; the next epoch is at 0, half a second later on the clock but a smaller number.
    const std::int32_t lastSecond = 24 * 3600 * 1000 - 500;
    using ostrel::testing::Silence;
    const std::string file = ostrel::testing::SoundingFile(1, lastSecond, Silence, Silence) +
                             ostrel::testing::SoundingFile(1, 0, Silence, Silence);
    const SoundingInspection s = inspect(file);
    EXPECT_EQ(s.timeSteps.midnightCrossings, 1);
    EXPECT_EQ(FailedChecks(SoundingChecks(s)), std::set<std::string>{});
}

TEST_F(DamagedSoundingFile, TimeOutsideTheDayNamesTheRecordAndItsTime) {
    std::string file = GoodSoundingFile();
    // Of the two times outside the day, the earlier record is the one named. A negative time is
    // shown with a minus sign before the hours.
    SetRecordTime(file, 3, -1000);
    SetRecordTime(file, 5, kHours596);
    const std::vector<Check> checks = SoundingChecks(inspect(file));
    const auto check =
        std::find_if(checks.begin(), checks.end(), [](const Check& c) { return c.name == "times of day"; });
    ASSERT_NE(check, checks.end());
    EXPECT_EQ(check->detail,
              "2 records have times outside the day (00:00:00 to 24:00:00); first: record 3 at -00:00:01.000");
}

TEST_F(DamagedSoundingFile, UnreadableFileIsAnError) {
    EXPECT_EQ(InspectSoundingFile(folder.path("missing.bin")).error, "cannot be opened: " + testing::MissingFileReason());
}

// ---------------------------------------------------------------------------------------------
// A damaged raw survey file

std::string GoodRawFile() {
    // 4 epochs make 27 lines: 13 for the header, 3 for each epoch and 2 FIX marks. The damages
    // below address lines by their numbers.
    return ostrel::testing::RawSurveyFile({36000.0, 36000.5, 36001.0, 36001.5});
}

// The file with line n (1-based) replaced; an empty replacement removes the line.
std::string WithLine(const std::string& file, int n, const std::string& replacement) {
    std::size_t start = 0;
    // Each pass moves start behind one CR LF, so after n - 1 passes it stands on line n. The line
    // must exist, as the searches are not checked.
    for (int i = 1; i < n; ++i) start = file.find("\r\n", start) + 2;
    const std::size_t end = file.find("\r\n", start) + 2;
    // An empty replacement drops the line's CR LF too, so the following lines move up by one;
    // otherwise an empty line would remain.
    return file.substr(0, start) + (replacement.empty() ? "" : replacement + "\r\n") + file.substr(end);
}

struct RawDamage {
    const char* label;
    // Returns a new text, unlike SoundingDamage, which changes its argument; a case may thus
    // ignore the good file and build its own.
    std::function<std::string(const std::string&)> damage;
    std::set<std::string> failedChecks;
};

class DamagedRawFile : public TempFolderTest {
protected:
    RawInspection inspect(const std::string& text) {
        const RawInspectionResult result = InspectRawSurveyFile(folder.write("damaged.raw", text));
        EXPECT_TRUE(result.ok()) << result.error;
        return result.inspection;
    }
};

TEST_F(DamagedRawFile, EachDamageFailsItsChecks) {
    // Lines: 1-13 header, 14-16 epoch 0, 17 FIX 0, 18-20 epoch 1, 21-23 epoch 2, 24-26 epoch 3, 27 FIX 1.
    const RawDamage damages[] = {
        {"undamaged", [](const std::string& f) { return f; }, {}},
        {"date line changed",
         [](const std::string& f) { return WithLine(f, 9, "TND 14:15:05 09/12/2011 240"); },
         {"header block"}},
        {"header line missing",
         [](const std::string& f) { return WithLine(f, 4, ""); },
         {"header block", "epoch sequence", "fix marks"}},
        {"header only, cut after 5 lines",
         [](const std::string& f) { return f.substr(0, f.find("PRO")); },
         {"header block", "epochs present", "fix marks"}},
        {"a line that is no record",
         [](const std::string& f) { return WithLine(f, 22, "EC2 0 36001.000 12.34"); },
         {"readable lines", "epoch sequence"}},
        {"EC2 line of epoch 2 lost", [](const std::string& f) { return WithLine(f, 22, ""); }, {"epoch sequence"}},
        {"DFT of epoch 2 at another time",
         [](const std::string& f) { return WithLine(f, 23, "DFT 0 36001.001 0.150"); },
         {"epoch sequence"}},
        {"closing FIX mark lost", [](const std::string& f) { return WithLine(f, 27, ""); }, {"fix marks"}},
        {"cut in the middle of epoch 3",
         [](const std::string& f) { return f.substr(0, f.find("EC2 0 36001.500")); },
         {"epoch sequence", "fix marks"}},
        {"opening FIX mark at the wrong time",
         [](const std::string& f) { return WithLine(f, 17, "FIX 099 36000.000 0 0.000 0.000"); },
         {"fix marks"}},
        {"epoch 3 earlier than epoch 2",
         [](const std::string&) {
             // A quarter of a second before epoch 2, with the rest of the file built to match, so
             // the order alone is wrong.
             return ostrel::testing::RawSurveyFile({36000.0, 36000.5, 36001.0, 36000.75});
         },
         {"time order"}},
        {"epoch 3 past the end of the day",
         [](const std::string&) {
             // One millisecond past 86400.000, the last time that is allowed.
             return ostrel::testing::RawSurveyFile({36000.0, 36000.5, 36001.0, 86400.001});
         },
         {"times of day"}},
        {"a line longer than a line may be",
         [](const std::string& f) { return WithLine(f, 22, std::string((1 << 20) + 1, 'x')); },
         {"readable lines", "epoch sequence", "fix marks"}},
    };
    for (const RawDamage& d : damages) {
        SCOPED_TRACE(d.label);
        EXPECT_EQ(FailedChecks(RawChecks(inspect(d.damage(GoodRawFile())))), d.failedChecks);
    }
}

TEST_F(DamagedRawFile, BadHeaderNamesTheLineAndBothTexts) {
    const RawInspection r = inspect(WithLine(GoodRawFile(), 12, "USR \"someone\""));
    ASSERT_TRUE(r.headerMismatch);
    EXPECT_EQ(r.headerMismatch->line, 12);
    EXPECT_EQ(r.headerMismatch->expected, "USR \"Kavro\" \"ZORVA\" 0x00000000 0");
    EXPECT_EQ(r.headerMismatch->found, "USR \"someone\"");
    EXPECT_FALSE(r.headerMismatch->missing);
    // A wrong header line does not stop the reading: all 4 epochs are still counted.
    EXPECT_EQ(r.epochs, 4);
}

TEST_F(DamagedRawFile, ShortFileMissesAHeaderLine) {
    const RawInspection r = inspect("FTP NEW 2\r\nVER 11.1.8.2\r\n");
    ASSERT_TRUE(r.headerMismatch);
    EXPECT_EQ(r.headerMismatch->line, 3);
    EXPECT_TRUE(r.headerMismatch->missing);
    EXPECT_EQ(r.lines, 2);
}

TEST_F(DamagedRawFile, LineTooLongToReadIsNamed) {
    // 3 MiB of NUL bytes are well over the limit of 1 MiB; the damage table above uses a line one
    // byte over it.
    const RawInspection r = inspect(WithLine(GoodRawFile(), 22, std::string(3 << 20, '\0')));
    const std::vector<Check> checks = RawChecks(r);
    const auto check =
        std::find_if(checks.begin(), checks.end(), [](const Check& c) { return c.name == "readable lines"; });
    ASSERT_NE(check, checks.end());
    // The message gives the limit, not the length of the line.
    EXPECT_EQ(check->detail, "line 22 is longer than 1048576 bytes; the file was not read past it");
    EXPECT_EQ(r.epochs, 3);  // the POS line of epoch 2 came before
}

TEST_F(DamagedRawFile, OneEpochNeedsNoOpeningMark) {
    // The opening mark takes its time from the second epoch, and here there is none. The epoch's
    // three lines and the closing mark are a complete file.
    EXPECT_EQ(FailedChecks(RawChecks(inspect(ostrel::testing::RawSurveyFile({36000.0})))), std::set<std::string>{});
}

TEST_F(DamagedRawFile, UnreadableFileIsAnError) {
    EXPECT_EQ(InspectRawSurveyFile(folder.path("missing.raw")).error, "cannot be opened: " + testing::MissingFileReason());
}

// ---------------------------------------------------------------------------------------------
// Single lines and times

TEST(ReadRecordLine, RecordsAsThePositionConversionWritesThem) {
    using Kind = raw::RecordLine::Kind;
    struct Case {
        const char* line;
        Kind kind;
        std::int64_t milliseconds;
        int fixCode;
    };
    // Times need exactly three decimals: 37805.250 is read as 37805250 ms, and 37805.25 is
    // refused. An EC2 line holds its depth twice, and the two must be the same text, so "1 2 1 2"
    // passes and "12.34 12.35" does not. POS takes its X and Y as they come, even empty, as long
    // as the blanks between the fields are there.
    const Case cases[] = {
        {"POS 0 37805.250 512345.67 5432109.87", Kind::Pos, 37805250, 0},
        {"POS 0 37805.250  512345.67 5432109.87", Kind::Pos, 37805250, 0},  // X began with a blank
        {"POS 0 -1.500  ", Kind::Pos, -1500, 0},                            // X and Y empty
        {"EC2 0 37805.250 12.34 12.34", Kind::Ec2, 37805250, 0},
        {"EC2 0 37805.250 1 2 1 2", Kind::Ec2, 37805250, 0},  // a depth holding a blank
        {"DFT 0 37805.250 0.150", Kind::Dft, 37805250, 0},
        {"DFT 0 37805.250 -2.000", Kind::Dft, 37805250, 0},
        {"FIX 099 37805.250 0 0.000 0.000", Kind::Fix, 37805250, 0},
        {"FIX 099 37805.250 1 0.000 0.000", Kind::Fix, 37805250, 1},
        {"POS 0 37805.25 512345.67 5432109.87", Kind::Unreadable, 0, 0},  // two decimals
        {"POS 0 37805.250 512345.67", Kind::Unreadable, 0, 0},            // one value
        {"POS 0 37805.250", Kind::Unreadable, 0, 0},
        {"EC2 0 37805.250 12.34 12.35", Kind::Unreadable, 0, 0},
        {"EC2 0 37805.250 12.34", Kind::Unreadable, 0, 0},
        {"DFT 0 37805.250 0.15", Kind::Unreadable, 0, 0},
        {"DFT 0 37805.250 0.150 ", Kind::Unreadable, 0, 0},
        {"FIX 099 37805.250 2 0.000 0.000", Kind::Unreadable, 0, 0},
        {"FIX 099 37805.250 1 0.000", Kind::Unreadable, 0, 0},
        {"pos 0 37805.250 1 2", Kind::Unreadable, 0, 0},
        {"POS 1 37805.250 1 2", Kind::Unreadable, 0, 0},
        {"", Kind::Unreadable, 0, 0},
        {"EOH", Kind::Unreadable, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const raw::RecordLine line = raw::ReadRecordLine(c.line);
        EXPECT_EQ(line.kind, c.kind);
        // For an unreadable line the table's time and code are mere fillers, so they are not
        // compared.
        if (c.kind != Kind::Unreadable) {
            EXPECT_EQ(line.milliseconds, c.milliseconds);
            EXPECT_EQ(line.fixCode, c.fixCode);
        }
    }
}

TEST(TimeOfDayText, HoursMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(TimeOfDayText(0), "00:00:00.000");
    EXPECT_EQ(TimeOfDayText(29'700'500), "08:15:00.500");
    EXPECT_EQ(TimeOfDayText(86'399'999), "23:59:59.999");
    // Hours are not wrapped at 24, so a time past the end of the day shows as what it is.
    EXPECT_EQ(TimeOfDayText(90'000'000), "25:00:00.000");
    EXPECT_EQ(TimeOfDayText(-1'500), "-00:00:01.500");
    // Without the milliseconds the time is cut off, not rounded.
    EXPECT_EQ(TimeOfDayText(29'700'500, false), "08:15:00");
    // INT64_MIN has no positive counterpart in 64 bits, so it is the one value where dropping the
    // sign can overflow. The test asks for no more than the minus sign.
    EXPECT_EQ(TimeOfDayText(INT64_MIN).front(), '-');
}

}  // namespace
}  // namespace ostrel::inspect
