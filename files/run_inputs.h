#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace ostrel {

// The input files of one export. An output that names the same file as one of them (the same
// path, a link, another spelling) must be refused before it is created, or the input is lost.
class RunInputs {
public:
    void add(const std::string& path);
    // path names an existing file that is one of the inputs.
    bool contains(const std::string& path) const;

private:
    // Inputs by size: a file can only be another if the sizes agree, which keeps the check cheap
    // for catalogs of thousands of files.
    std::unordered_multimap<std::uintmax_t, std::string> bySize_;
};

}  // namespace ostrel
