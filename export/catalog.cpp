#include "export/catalog.h"

#include "text/line_reader.h"

namespace ostrel {

bool Catalog::read(const std::string& path) {
    names_.clear();
    at_ = 0;
    LineReader reader(path);
    if (!reader.isOpen()) return false;
    std::string_view name;
    while (reader.next(name)) {
        if (names_.size() + name.size() + 1 > kMaxBytes) return false;
        names_ += name;
        names_ += '\n';
    }
    return !reader.failed() && !reader.lineTooLong();
}

bool Catalog::next(std::string_view& name) {
    if (at_ >= names_.size()) return false;
    const std::size_t end = names_.find('\n', at_);
    name = std::string_view(names_).substr(at_, end - at_);
    at_ = end + 1;
    return true;
}

}  // namespace ostrel
