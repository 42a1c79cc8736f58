/*
 * Draws one sounding channel as a grey picture in two passes over the file. The first pass counts
 * the channel's records, because that total decides both how many columns there are and which
 * column each record falls into. The second pass keeps the maximum of each sample position per
 * column, together with a start time. The painter then works on this reduced table alone: it finds
 * the value range, sizes the image, and draws plot, time marks and legend in that order. When
 * either pass fails, or the channel is absent, the result carries a failure and a message and its
 * image stays empty.
 */
#include "inspect/echogram.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "inspect/check.h"
#include "inspect/stop.h"
#include "text/time_text.h"
#include "sounding/sounding_reader.h"
#include "sounding/sounding_record.h"

namespace ostrel::inspect {

namespace {

constexpr int kRows = static_cast<int>(sounding::kSampleCount);
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 255;
constexpr int kMargin = 8;
constexpr int kTickLength = 5;
constexpr int kFontScale = 2;
constexpr int kLabelGap = 16;   // the least room between two time labels
constexpr int kLegendGap = 16;  // between the plot and the legend bar
constexpr int kLegendBarWidth = 14;
constexpr int kLegendLabelGap = 5;
// Time marks fall on whole multiples of one of these, in milliseconds.
constexpr std::array<std::int64_t, 17> kMarkIntervals = {
    1'000,   2'000,   5'000,     10'000,    15'000,    30'000,     60'000,     120'000,   300'000,
    600'000, 900'000, 1'800'000, 3'600'000, 7'200'000, 10'800'000, 21'600'000, 43'200'000};

// The strongest sample of each column and the time of the first record in it.
struct SampleColumns {
    int columns = 0;
    std::vector<std::int16_t> strongest;  // column by column, kRows each
    std::vector<std::int64_t> times;

    // All rows of a column lie side by side, so merging one record into its column walks through
    // memory in order.
    std::int16_t& at(int column, int row) { return strongest[static_cast<std::size_t>(column) * kRows + row]; }
};

bool IsChosenChannel(const sounding::RecordFields& fields, char channel) {
    return fields.channelH == (channel == 'H');
}

struct ChannelCount {
    std::int64_t records = 0;
    bool failed = false;
};

// A malformed header or a stop request ends the count early without setting failed; the records
// counted so far are then what gets drawn.
ChannelCount CountChannelRecords(const std::string& path, char channel) {
    ChannelCount count;
    sounding::RecordReader reader(path);
    const unsigned char* record = nullptr;
    // Drawn up to the first damaged record, as the checks read the file.
    while (!StopRequested() && reader.next(record)) {
        const sounding::RecordFields fields = sounding::ReadRecordFields(record);
        if (!fields.headerWellFormed) break;
        if (IsChosenChannel(fields, channel)) ++count.records;
    }
    count.failed = !reader.isOpen() || reader.failed();
    return count;
}

// Record j of the channel lands in column j * columns / records, so every column gets at least
// one record and the bins differ in size by at most one.
bool ReadColumns(const std::string& path, char channel, std::int64_t records, SampleColumns& columns) {
    // Starting from the lowest 16-bit value lets the first sample of a bin replace it, negative
    // samples included.
    columns.strongest.assign(static_cast<std::size_t>(columns.columns) * kRows,
                             std::numeric_limits<std::int16_t>::min());
    columns.times.assign(static_cast<std::size_t>(columns.columns), 0);
    sounding::RecordReader reader(path);
    const unsigned char* record = nullptr;
    std::int64_t index = 0;
    int filled = 0;
    // The loop ends as soon as the counted number is reached, so it does not go on to the damaged
    // record where counting stopped, and needs no header test of its own.
    while (index < records && !StopRequested() && reader.next(record)) {
        const sounding::RecordFields fields = sounding::ReadRecordFields(record);
        if (!IsChosenChannel(fields, channel)) continue;
        // With 10 records and 4 columns, records 0-2 go to column 0, 3-4 to column 1, 5-7 to
        // column 2 and 8-9 to column 3. The product is taken in 64 bits before dividing.
        const int column = static_cast<int>(index * columns.columns / records);
        ++index;
        // There are never more columns than records, so the column number rises by at most one per
        // record. It equals filled just once per column, at the column's first record.
        if (column == filled) {
            columns.times[static_cast<std::size_t>(column)] = fields.timeOfDay;
            ++filled;
        }
        for (int row = 0; row < kRows; ++row) {
            std::int16_t& strongest = columns.at(column, row);
            strongest = std::max(strongest, sounding::RecordSample(record, static_cast<std::size_t>(row)));
        }
    }
    // Fewer records than counted means the file shrank between the passes or a stop was requested;
    // either way the table is incomplete and must not be painted.
    return reader.isOpen() && !reader.failed() && index == records;
}

// Rounds to the nearest grey: with a range of 0 to 10, value 5 gives (5 * 255 + 5) / 10 = 128,
// hence grey 127. The value must lie within the range, or the result would not fit a byte.
std::uint8_t GreyOf(std::int16_t value, std::int16_t weakest, std::int16_t strongest) {
    // When all samples are equal the range would be 0; 1 avoids the division by zero, and the
    // whole plot comes out white.
    const int range = std::max(1, strongest - weakest);
    return static_cast<std::uint8_t>(kWhite - ((value - weakest) * kWhite + range / 2) / range);
}

// Integer division rounds toward zero, which would put -1 ms and 1 ms into the same slot; the
// correction moves -1 down to slot -1. The divisor must be positive.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// Time covered by the columns: steps forward, and steps back where the run passes midnight.
std::int64_t TimeCovered(const std::vector<std::int64_t>& times) {
    std::int64_t covered = 0;
    for (std::size_t c = 1; c < times.size(); ++c) {
        const std::int64_t step = times[c] - times[c - 1];
        if (step > 0) covered += step;
        else if (PassesMidnight(times[c - 1], times[c])) covered += step + kDayMilliseconds;
    }
    return covered;
}

// The shortest interval that keeps neighbouring labels apart.
std::int64_t MarkInterval(const std::vector<std::int64_t>& times, int labelWidth) {
    const double perColumn = static_cast<double>(TimeCovered(times)) / std::max<std::size_t>(1, times.size() - 1);
    // The time that passes over the width of one label and its gap. At one second per column and a
    // 62-pixel label this is 78,000 ms, so the 120,000 ms interval is chosen.
    const double wanted = perColumn * (labelWidth + kLabelGap);
    for (const std::int64_t interval : kMarkIntervals) {
        if (static_cast<double>(interval) >= wanted) return interval;
    }
    return kMarkIntervals.back();
}

// Keeps references to both arguments, so they must outlive it, and the table must hold at least
// one column.
class EchogramPainter {
public:
    EchogramPainter(const SampleColumns& columns, Echogram& echogram) : columns_(columns), echogram_(echogram) {}

    // The order matters: the layout measures the legend labels, which need the value range, and it
    // creates the image that the later steps draw into.
    void paint() {
        findValueRange();
        layOut();
        paintPlot();
        paintTimeMarks();
        paintLegend();
    }

private:
    void findValueRange() {
        const auto [weakest, strongest] = std::minmax_element(columns_.strongest.begin(), columns_.strongest.end());
        echogram_.weakest = *weakest;
        echogram_.strongest = *strongest;
    }

    void layOut() {
        Echogram& e = echogram_;
        e.columns = columns_.columns;
        e.rows = kRows;
        // The extra pixel leaves room for the frame, which is drawn just outside the plot.
        e.plotLeft = kMargin + 1;
        e.plotTop = kMargin + 1;
        e.legendLeft = e.plotLeft + e.columns + 1 + kLegendGap;
        e.legendWidth = kLegendBarWidth;
        labelTop_ = e.plotTop + kRows + 1 + kTickLength + 3;
        // Stands for the width of every time label, which holds as long as they all have the same
        // number of characters.
        labelWidth_ = TextWidth(TimeOfDayText(0, false), kFontScale);
        // Either label can be the wider one, since a minus sign takes up a character too.
        const int legendLabelWidth = std::max(TextWidth(std::to_string(e.strongest), kFontScale),
                                              TextWidth(std::to_string(e.weakest), kFontScale));
        // The first time label can reach past the legend when the plot is narrow. With one column
        // and one-digit legend labels, the legend ends at 53 but a 62-pixel time label ends at 71.
        const int width = std::max(e.legendLeft + kLegendBarWidth + 1 + kLegendLabelGap + legendLabelWidth,
                                   e.plotLeft + labelWidth_) +
                          kMargin;
        e.image = GreyImage(width, labelTop_ + TextHeight(kFontScale) + kMargin, kWhite);
    }

    void paintPlot() {
        Echogram& e = echogram_;
        for (int column = 0; column < e.columns; ++column) {
            for (int row = 0; row < kRows; ++row) {
                const std::int16_t value = columns_.strongest[static_cast<std::size_t>(column) * kRows + row];
                e.image.set(e.plotLeft + column, e.plotTop + row, GreyOf(value, e.weakest, e.strongest));
            }
        }
        e.image.frame(e.plotLeft, e.plotTop, e.columns, kRows, kBlack);
    }

    void paintTimeMarks() {
        const std::vector<std::int64_t>& times = columns_.times;
        // The first label shows the record's exact time and starts at its tick; centred, it would
        // stick out to the left of the plot.
        mark(0, TimeOfDayText(times.front(), false), true);
        const std::int64_t interval = MarkInterval(times, labelWidth_);
        for (std::size_t c = 1; c < times.size(); ++c) {
            // A mark goes where the slot number changes. With a 5,000 ms interval, times 9,800 and
            // 10,100 lie in slots 1 and 2, so the second column is marked 00:00:10. A jump over
            // several slots gives one mark, for the slot reached.
            const std::int64_t slot = FloorDivide(times[c], interval);
            if (slot == FloorDivide(times[c - 1], interval)) continue;
            mark(static_cast<int>(c), TimeOfDayText(slot * interval, false), false);
        }
    }

    // A tick below the column, with its label when there is room for it.
    void mark(int column, const std::string& label, bool leftAligned) {
        Echogram& e = echogram_;
        const int x = e.plotLeft + column;
        e.image.fillRect(x, e.plotTop + kRows + 1, 1, kTickLength, kBlack);
        const int left = leftAligned ? x : x - labelWidth_ / 2;
        // The tick is already drawn and stays even when the label is dropped. Only the end of the
        // last label is remembered, so marks must come from left to right.
        if (left < labelsEnd_ + kLabelGap || left + labelWidth_ > e.image.width - kMargin) return;
        DrawText(e.image, left, labelTop_, label, kFontScale, kBlack);
        labelsEnd_ = left + labelWidth_;
    }

    void paintLegend() {
        Echogram& e = echogram_;
        for (int row = 0; row < kRows; ++row) {
            // Row 0 gives exactly the strongest value and the last row exactly the weakest, and
            // both pass through the same grey scale as the plot.
            const auto value = static_cast<std::int16_t>(e.strongest - (e.strongest - e.weakest) * row / (kRows - 1));
            e.image.fillRect(e.legendLeft, e.plotTop + row, kLegendBarWidth, 1, GreyOf(value, e.weakest, e.strongest));
        }
        e.image.frame(e.legendLeft, e.plotTop, kLegendBarWidth, kRows, kBlack);
        const int labelLeft = e.legendLeft + kLegendBarWidth + 1 + kLegendLabelGap;
        DrawText(e.image, labelLeft, e.plotTop, std::to_string(e.strongest), kFontScale, kBlack);
        DrawText(e.image, labelLeft, e.plotTop + kRows - TextHeight(kFontScale), std::to_string(e.weakest), kFontScale,
                 kBlack);
    }

    const SampleColumns& columns_;
    Echogram& echogram_;
    int labelTop_ = 0;
    int labelWidth_ = 0;
    int labelsEnd_ = std::numeric_limits<int>::min() / 2;
};

}  // namespace

Echogram MakeEchogram(const std::string& soundingPath, const EchogramOptions& options) {
    Echogram echogram;
    const ChannelCount count = CountChannelRecords(soundingPath, options.channel);
    if (count.failed) {
        echogram.failure = Echogram::Failure::CannotRead;
        echogram.error = "cannot be read";
        return echogram;
    }
    // Returning here also keeps the painter from looking for a minimum and maximum in an empty
    // table.
    if (count.records == 0) {
        echogram.failure = Echogram::Failure::NoRecordOfChannel;
        echogram.error =
            std::string("holds no record of channel ") + (options.channel == 'H' ? "\"H\"" : "other than \"H\"");
        return echogram;
    }
    SampleColumns columns;
    // A limit of zero or less is treated as one column, and capping at the record count leaves no
    // column without a record.
    columns.columns = static_cast<int>(std::min<std::int64_t>(count.records, std::max(1, options.maxColumns)));
    if (!ReadColumns(soundingPath, options.channel, count.records, columns)) {
        echogram.failure = Echogram::Failure::CannotRead;
        echogram.error = "changed or could not be read while drawing";
        return echogram;
    }
    echogram.records = count.records;
    EchogramPainter(columns, echogram).paint();
    return echogram;
}

}  // namespace ostrel::inspect
