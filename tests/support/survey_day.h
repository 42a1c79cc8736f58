#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "support/temp_folder.h"

// A day's survey folder for tests: runs of position and depth files at times of day of their own,
// in the folder and its subfolders.
namespace ostrel::testing {

inline constexpr int kEpochSeconds = 10;

// "hh:mm:ss" of a second of the day, after midnight counted from 00:00:00 again.
inline std::string TimeText(int second) {
    second %= 24 * 3600;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
    return text;
}

inline int SecondOf(const char* time) {
    int h = 0, m = 0, s = 0;
    std::sscanf(time, "%d:%d:%d", &h, &m, &s);
    return h * 3600 + m * 60 + s;
}

// A position file of a run from start, minutes long: a line every ten seconds and the end of the run.
inline std::string PositionRun(const char* start, int minutes) {
    std::string text = "Y,X,Depth1,Depth2,Flag,Time\n";
    for (int t = 0; t <= minutes * 60; t += kEpochSeconds) {
        text += "5432109.87,512345.67,12.34,12.49,0," + TimeText(SecondOf(start) + t);
        for (int field = 7; field <= 42; ++field) text += ",20";
        text += "\n";
    }
    return text;
}

// The depth file of the same run: two pings an epoch.
inline std::string DepthRun(const char* start, int minutes) {
    std::string text = "Depth export\nRun 7\nId,Time,Depth,Channel,Samples\n";
    for (int t = 0; t < minutes * 60; t += kEpochSeconds) {
        for (const char* channel : {"H", "L"}) {
            text += "1," + TimeText(SecondOf(start) + t) + ",12.5," + channel + "," + std::string(250, '3') + "\n";
        }
    }
    return text;
}

struct SurveyFileSpec {
    const char* name;  // below the survey folder
    char kind;         // 'P' position, 'D' depth, 'N' neither
    const char* start = "08:00:00";
    int minutes = 30;
};

inline void WriteSurvey(const TempFolder& folder, const std::vector<SurveyFileSpec>& files) {
    for (const SurveyFileSpec& file : files) {
        std::filesystem::create_directories((folder.root() / FsPath(file.name)).parent_path());
        folder.write(file.name, file.kind == 'P'   ? PositionRun(file.start, file.minutes)
                                : file.kind == 'D' ? DepthRun(file.start, file.minutes)
                                                   : std::string("Notes\nline,2,3\n"));
    }
}

}  // namespace ostrel::testing
