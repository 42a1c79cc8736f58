#pragma once

#include <string>

class QLineEdit;

namespace ostrel::app {

// A path field shows a file's name as text. A name that the system gave as bytes (a start
// argument, --open, a drop) may not be UTF-8, as Linux names need not be, and would lose bytes
// when turned into text and back; the field keeps them beside the text it shows and gives them
// back while its text is still the one shown. Text the user edits or a file chooser gives is
// taken as typed.

// Shows path in the field and keeps its bytes.
void SetPathField(QLineEdit& field, const std::string& path);

// The path the field names: the bytes it was given while its text is unchanged, else its text.
std::string PathOfField(const QLineEdit& field);

}  // namespace ostrel::app
