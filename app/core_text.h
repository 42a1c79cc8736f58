#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace ostrel::app {

// The core takes and gives text, paths included, as UTF-8 on every platform.
inline std::string ToCore(const QString& text) {
    return text.toStdString();
}

inline QString FromCore(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace ostrel::app
