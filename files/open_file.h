#pragma once

#include <cstdio>
#include <string>

namespace ostrel {

// fopen for a UTF-8 path, also where the platform's narrow file names are not UTF-8.
std::FILE* OpenFile(const std::string& path, const char* mode);

}  // namespace ostrel
