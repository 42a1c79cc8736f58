#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace ostrel {

// How one conversion ended: converted, with the number of epochs it counted; failed, with the one
// message (from text/messages.h) for the status line and a detail that says where and why; or
// stopped at a line because the user asked.
struct ConversionResult {
    enum class Outcome { Converted, Failed, Stopped };

    Outcome outcome = Outcome::Failed;
    std::int32_t count = 0;    // epochs; meaningful only when converted
    std::string_view message;  // when failed
    std::string detail;        // when failed: the file, the line and the reason

    bool converted() const { return outcome == Outcome::Converted; }
    // The count as the export compares it: a conversion that did not convert counts 0.
    std::int32_t storedCount() const { return converted() ? count : 0; }

    static ConversionResult Converted(std::int32_t count) { return {Outcome::Converted, count, {}, {}}; }
    static ConversionResult Failed(std::string_view message, std::string detail) {
        return {Outcome::Failed, 0, message, std::move(detail)};
    }
    static ConversionResult Stopped() { return {Outcome::Stopped, 0, {}, {}}; }
};

}  // namespace ostrel
