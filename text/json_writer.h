#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace ostrel {

// Writes one JSON value as it is built, without blanks; commas and quoting are its business.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    JsonWriter& key(std::string_view name);
    void string(std::string_view text);
    void number(std::int64_t value);
    void boolean(bool value);
    void null();

private:
    void open(char bracket);
    void close(char bracket);
    void separate();
    void quoted(std::string_view text);

    std::ostream& out_;
    std::vector<bool> firstInScope_;
    bool afterKey_ = false;
};

}  // namespace ostrel
