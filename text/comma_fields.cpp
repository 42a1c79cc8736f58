#include "text/comma_fields.h"

#include <algorithm>

namespace ostrel {

CommaFields::CommaFields(std::string_view line, int commasWanted) : line_(line) {
    const int wanted = std::min(commasWanted, kMaxCommas);
    // Fields are short (often a single digit), so a plain scan beats a library call per comma.
    for (std::size_t at = 0; at < line.size() && found_ < wanted; ++at) {
        if (line[at] == ',') positions_[found_++] = at;
    }
}

std::string_view CommaFields::field(int n) const {
    const std::size_t begin = n == 1 ? 0 : positions_[n - 2] + 1;
    if (n <= found_) return line_.substr(begin, positions_[n - 1] - begin);
    // Beyond the commas located: the field still ends at the next comma, if any.
    const std::string_view rest = line_.substr(begin);
    return rest.substr(0, rest.find(','));
}

std::string_view CommaFields::afterComma(int n) const {
    return line_.substr(positions_[n - 1] + 1);
}

}  // namespace ostrel
