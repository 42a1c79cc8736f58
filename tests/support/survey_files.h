#pragma once

#include <string>
#include <string_view>

// Small survey runs for tests. A depth file holds two data lines (records) per epoch, a position
// file one line per epoch and, as a survey run writes it, one line more than the depth file has
// epochs (the position at the end of the run), so that both conversions count the same epochs.
// The builders' names say whether they count data lines or epochs.
namespace ostrel::testing {

// The time of day of epoch number epoch: 10:30:00 and one second more per epoch.
inline std::string EpochTime(int epoch) {
    return "10:" + std::to_string(30 + epoch / 60) + ":" + std::to_string(epoch % 60);
}

inline std::string DepthLine(int record, std::string_view samples) {
    return "D," + EpochTime(record / 2) + ",12.5," + (record % 2 ? "L" : "H") + "," + std::string(samples);
}

inline std::string DepthLine(int record) {
    return DepthLine(record, std::string(250, static_cast<char>('0' + record % 10)));
}

inline std::string DepthHeader(std::string_view lineEnd = "\n") {
    return "Depth export" + std::string(lineEnd) + "Run 7" + std::string(lineEnd) + "Id,Time,Depth,Channel,Samples" +
           std::string(lineEnd);
}

inline std::string DepthFileOfLines(int dataLines, std::string_view lineEnd = "\n") {
    std::string text = DepthHeader(lineEnd);
    for (int record = 0; record < dataLines; ++record) text += DepthLine(record) + std::string(lineEnd);
    return text;
}

inline std::string DepthFileOfEpochs(int epochs, std::string_view lineEnd = "\n") {
    return DepthFileOfLines(2 * epochs, lineEnd);
}

// The fields after the time up to field 42, the scale.
inline std::string FieldsToScale(std::string_view scale = "20") {
    std::string fields;
    for (int field = 7; field <= 41; ++field) fields += ",0";
    return fields + "," + std::string(scale);
}

inline std::string PositionLine(int epoch, std::string_view x = "512345.67", std::string_view scale = "20") {
    return "5432109.87," + std::string(x) + ",12.34,12.49,0," + EpochTime(epoch) + FieldsToScale(scale);
}

inline std::string PositionHeader(std::string_view lineEnd = "\n") {
    return "Y,X,Depth1,Depth2,Flag,Time" + std::string(lineEnd);
}

inline std::string PositionFileOfLines(int dataLines, std::string_view lineEnd = "\n", std::string_view scale = "20") {
    std::string text = PositionHeader(lineEnd);
    for (int epoch = 0; epoch < dataLines; ++epoch)
        text += PositionLine(epoch, "512345.67", scale) + std::string(lineEnd);
    return text;
}

// The position file that goes with DepthFileOfEpochs(epochs): both conversions count epochs.
inline std::string PositionFileOfEpochs(int epochs, std::string_view lineEnd = "\n") {
    return PositionFileOfLines(epochs + 1, lineEnd);
}

// Bytes of every value, scrambled, without the bytes listed in absent.
inline std::string Junk(std::size_t size, std::string_view absent) {
    std::string junk;
    unsigned state = 12345;
    while (junk.size() < size) {
        state = state * 1103515245u + 12345u;
        const char c = static_cast<char>(state >> 16);
        if (absent.find(c) == std::string_view::npos) junk += c;
    }
    return junk;
}

}  // namespace ostrel::testing
