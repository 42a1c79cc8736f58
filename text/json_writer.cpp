/*
 * Streams JSON straight to the output as calls arrive. Each key and value first passes through
 * separate(), which picks the comma from a stack of one flag per open bracket and a flag that
 * key() sets. Callers must balance begins and ends and call key() before each member's value,
 * since nothing here checks the order.
 */
#include "text/json_writer.h"

#include <cstdio>

#include "text/utf8.h"

namespace ostrel {

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    quoted(name);
    out_ << ':';
    afterKey_ = true;
    return *this;
}

void JsonWriter::string(std::string_view text) {
    separate();
    quoted(text);
}

void JsonWriter::number(std::int64_t value) {
    separate();
    out_ << value;
}

void JsonWriter::boolean(bool value) {
    separate();
    out_ << (value ? "true" : "false");
}

void JsonWriter::null() {
    separate();
    out_ << "null";
}

void JsonWriter::open(char bracket) {
    separate();
    out_ << bracket;
    firstInScope_.push_back(true);
}

void JsonWriter::close(char bracket) {
    out_ << bracket;
    firstInScope_.pop_back();
}

void JsonWriter::separate() {
    // The comma, if due, went out before the key, so its value takes none.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (firstInScope_.empty()) return;
    if (!firstInScope_.back()) out_ << ',';
    firstInScope_.back() = false;
}

// A JSON string holds only Unicode: a byte of a file name or of a file's text that is not UTF-8
// is written as the four characters \xHH.
void JsonWriter::quoted(std::string_view text) {
    out_ << '"';
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        const char c = text[at];
        char escaped[8];
        if (length == 0) {
            // The doubled backslash is JSON's escape for one: byte FF is written as \\xFF and
            // parses back as \xFF.
            std::snprintf(escaped, sizeof escaped, "\\\\x%02X", static_cast<unsigned char>(c));
            out_ << escaped;
        } else if (c == '"' || c == '\\') {
            out_ << '\\' << c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out_ << escaped;
        } else {
            out_ << text.substr(at, length);
        }
        // A stray byte advances by one; adding 0 would repeat it forever.
        at += length == 0 ? 1 : length;
    }
    out_ << '"';
}

}  // namespace ostrel
