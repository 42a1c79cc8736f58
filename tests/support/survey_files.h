#pragma once

#include <string>
#include <string_view>

// Small survey runs for tests: a depth file of two records per epoch and a position
// file of one line more than epochs, so that both conversions count the same epochs.
namespace ostrel::testing {

inline std::string DepthLine(int record, std::string_view samples)
{
    const int epoch = record / 2;
    return "D,10:30:" + std::to_string(epoch % 60) + ",12.5," + (record % 2 ? "L" : "H") + "," + std::string(samples);
}

inline std::string DepthLine(int record) { return DepthLine(record, std::string(250, static_cast<char>('0' + record % 10))); }

inline std::string DepthHeader(std::string_view lineEnd = "\n")
{
    return "Depth export" + std::string(lineEnd) + "Run 7" + std::string(lineEnd) + "Id,Time,Depth,Channel,Samples" +
           std::string(lineEnd);
}

inline std::string DepthFile(int epochs, std::string_view lineEnd = "\n")
{
    std::string text = DepthHeader(lineEnd);
    for (int record = 0; record < 2 * epochs; ++record)
        text += DepthLine(record) + std::string(lineEnd);
    return text;
}

// The fields after the time up to field 42, the scale.
inline std::string FieldsToScale(std::string_view scale = "20")
{
    std::string fields;
    for (int field = 7; field <= 41; ++field)
        fields += ",0";
    return fields + "," + std::string(scale);
}

inline std::string PositionLine(int epoch, std::string_view x = "512345.67")
{
    return "5432109.87," + std::string(x) + ",12.34,12.49,0,10:30:" + std::to_string(epoch % 60) + FieldsToScale();
}

inline std::string PositionHeader(std::string_view lineEnd = "\n") { return "Y,X,Depth1,Depth2,Flag,Time" + std::string(lineEnd); }

inline std::string PositionFile(int epochs, std::string_view lineEnd = "\n")
{
    std::string text = PositionHeader(lineEnd);
    for (int epoch = 0; epoch <= epochs; ++epoch)
        text += PositionLine(epoch) + std::string(lineEnd);
    return text;
}

// Bytes of every value, scrambled, without the bytes listed in absent.
inline std::string Junk(std::size_t size, std::string_view absent)
{
    std::string junk;
    unsigned state = 12345;
    while (junk.size() < size) {
        state = state * 1103515245u + 12345u;
        const char c = static_cast<char>(state >> 16);
        if (absent.find(c) == std::string_view::npos)
            junk += c;
    }
    return junk;
}

}  // namespace ostrel::testing
