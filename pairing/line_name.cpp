#include <array>
#include <string>
#include <string_view>

#include "files/paths.h"
#include "pairing/day_plan.h"

namespace ostrel {

namespace {

constexpr std::array<std::string_view, 7> kKindWords = {"pos", "position", "nav", "dpt", "depth", "snd", "sounding"};
constexpr std::string_view kSeparators = "_-. ";

bool IsKindWord(std::string_view token) {
    for (const std::string_view word : kKindWords) {
        if (EqualsIgnoringCase(token, word)) return true;
    }
    return false;
}

// A token of a name and the separator before it ('\0' for the first).
struct Token {
    char separatorBefore = '\0';
    std::string_view text;
};

}  // namespace

std::string LineNameOf(std::string_view fileName) {
    const std::string name = NamePart(fileName);
    const std::string_view stem = std::string_view(name).substr(0, name.size() - ExtensionOf(name).size());

    std::string line;
    Token token;
    // A kind word takes the separator before it; the first of a name, or one whose separator a
    // kind word before it took, takes the separator after it.
    bool separatorTaken = false;
    const auto take = [&] {
        const bool hasSeparator = token.separatorBefore != '\0' && !separatorTaken;
        if (IsKindWord(token.text)) {
            separatorTaken = !hasSeparator;
            return;
        }
        if (hasSeparator) line.push_back(token.separatorBefore);
        separatorTaken = false;
        line.append(token.text);
    };
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= stem.size(); ++i) {
        if (i < stem.size() && kSeparators.find(stem[i]) == std::string_view::npos) continue;
        token.text = stem.substr(begin, i - begin);
        take();
        if (i < stem.size()) token.separatorBefore = stem[i];
        begin = i + 1;
    }
    // A name of kind words alone keeps them all: it names no line of its own.
    return line.empty() ? std::string(stem) : line;
}

}  // namespace ostrel
