/*
 * Cleans a pasted path from the outside in: blanks go first, because quotes are looked for only at
 * the very ends.
 */
#include "session/pasted_path.h"

namespace ostrel::session {

std::string PastedPath(std::string_view pasted) {
    constexpr std::string_view kAround = "\r\n \t";
    const std::size_t first = pasted.find_first_not_of(kAround);
    if (first == std::string_view::npos) return {};
    std::string_view path = pasted.substr(first, pasted.find_last_not_of(kAround) - first + 1);
    // The size check keeps a lone quote from counting as both ends.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    return std::string(path);
}

}  // namespace ostrel::session
