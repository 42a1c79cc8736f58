// Plans a survey folder as the folder command does before it converts, and prints how long that
// took with the plan's size. bench/plan_day.sh times it on a day of large files.
//
//   ostrel-plan-day [--recursive] FOLDER

#include <chrono>
#include <cstdio>
#include <string_view>

#include "pairing/day_plan.h"

namespace {

struct NeverStop : ostrel::StopRequest {
    bool stopRequested() const override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    ostrel::DayPlanRequest request;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--recursive") {
            request.recursive = true;
        } else {
            request.folder = argv[i];
        }
    }
    if (request.folder.empty()) {
        std::fputs("Usage: ostrel-plan-day [--recursive] FOLDER\n", stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const ostrel::DayPlanning planning = ostrel::PlanSurveyDay(request, NeverStop());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!planning.failure.empty()) {
        std::fprintf(stderr, "ostrel-plan-day: %s\n", planning.failure.c_str());
        return 1;
    }
    std::printf("%zu lines, %zu files left out, planned in %.3f s\n", planning.plan.lines.size(),
                planning.plan.leftOut.size(), took.count());
    return 0;
}
