#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace ostrel {

// fopen for a UTF-8 path, also where the platform's narrow file names are not UTF-8.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Moves to a byte offset from the start, also beyond 2 GiB where long is 32 bits; false on failure.
bool SeekFile(std::FILE* file, std::int64_t offset);

}  // namespace ostrel
