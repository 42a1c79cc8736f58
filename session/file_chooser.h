#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where a path field's file chooser starts.
namespace ostrel::session {

struct ChooserStart {
    std::string folder;
    std::size_t filter = 1;  // kCatalogFilter or kCsvFilter, the chooser's filters in that order
};

inline constexpr std::size_t kCatalogFilter = 0;  // "Catalog File (*.log)"
inline constexpr std::size_t kCsvFilter = 1;      // "CSV File (*.csv)"

// Starts in the folder of the path in its own field, else of the other input field's path, else
// home (the caller passes the user's documents or home folder); the filter fits its own field's
// extension (an empty field: the other field's extension, else CSV). It never offers a file name:
// the other field's name put into this one by Enter is what it must not do.
ChooserStart StartOfChooser(std::string_view ownField, std::string_view otherField, std::string_view home);

}  // namespace ostrel::session
