#include "text/comma_fields.h"

#include <algorithm>
#include <cstring>

namespace ostrel {

CommaFields::CommaFields(std::string_view line, int commasWanted) : line_(line) {
    const int wanted = std::min(commasWanted, kMaxCommas);
    std::size_t from = 0;
    while (found_ < wanted) {
        const void* comma = std::memchr(line.data() + from, ',', line.size() - from);
        if (!comma) break;
        const std::size_t at = static_cast<const char*>(comma) - line.data();
        positions_[found_++] = at;
        from = at + 1;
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
