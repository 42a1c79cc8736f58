#include "session/file_chooser.h"

namespace ostrel::session {

ChooserStart StartOfChooser(std::string_view, std::string_view, std::string_view home) {
    return {std::string(home), kCsvFilter};
}

}  // namespace ostrel::session
