/*
 * Keeps a path's bytes and its shown text as dynamic properties of the field, so they last as long
 * as it does.
 */
#include "app/path_field.h"

#include <QByteArray>
#include <QLineEdit>
#include <QVariant>

#include "app/core_text.h"

namespace ostrel::app {

namespace {

// The bytes given, and the text shown for them, as properties of the field.
constexpr const char* kGivenBytes = "ostrelGivenPath";
constexpr const char* kShownText = "ostrelShownPath";

}  // namespace

void SetPathField(QLineEdit& field, const std::string& path) {
    const QString shown = FromCore(path);
    field.setText(shown);
    field.setProperty(kGivenBytes, QByteArray(path.data(), static_cast<qsizetype>(path.size())));
    field.setProperty(kShownText, shown);
}

std::string PathOfField(const QLineEdit& field) {
    const QVariant shown = field.property(kShownText);
    // An edit that is undone brings the bytes back, since only texts are compared. A lone byte FF
    // shows as U+FFFD, which ToCore would turn into EF BF BD.
    if (shown.isValid() && shown.toString() == field.text()) {
        const QByteArray given = field.property(kGivenBytes).toByteArray();
        return std::string(given.constData(), static_cast<std::size_t>(given.size()));
    }
    return ToCore(field.text());
}

}  // namespace ostrel::app
