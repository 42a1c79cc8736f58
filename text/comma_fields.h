#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ostrel {

// A line split only at commas, counted from its start: field 1 is the text before the first
// comma, field n the text after comma n-1 up to comma n or the end of the line. No quoting, no
// escaping, no trimming. Only the first kMaxCommas commas are located.
class CommaFields {
public:
    static constexpr int kMaxCommas = 41;

    CommaFields(std::string_view line, int commasWanted);

    // Commas found, at most commasWanted.
    int commas() const { return found_; }
    // Field n (1-based); requires n - 1 <= commas().
    std::string_view field(int n) const;
    // Everything after comma n (1-based) to the end of the line; requires n <= commas().
    std::string_view afterComma(int n) const;

private:
    std::string_view line_;
    std::array<std::size_t, kMaxCommas> positions_{};
    int found_ = 0;
};

}  // namespace ostrel
