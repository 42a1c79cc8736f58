#include "app/form_geometry.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

namespace ostrel::app {

namespace {

// A font is made smaller until the captions fit, but not below this.
constexpr int kSmallestFontPixels = 8;

// The form's own font, 8 point (11 pixels high); nothing where the system lacks it.
std::optional<QFont> DesignedFont() {
    const QString family = QStringLiteral("MS Sans Serif");
    if (!QFontDatabase::families().contains(family)) return std::nullopt;
    QFont font(family);
    font.setPixelSize(11);
    return font;
}

struct Caption {
    QString text;
    QSize room;
};

QSize ContentsSize(const QAbstractButton& button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(contents, &option, &button).size();
}

// Every fixed caption of the form with the room its control gives it.
QList<Caption> Captions(const QWidget& form) {
    QList<Caption> captions;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) captions.append({label->text(), label->contentsRect().size()});
    }
    for (const QPushButton* button : form.findChildren<QPushButton*>()) {
        captions.append({button->text(), ContentsSize(*button, QStyle::SE_PushButtonContents)});
    }
    for (const QCheckBox* box : form.findChildren<QCheckBox*>()) {
        captions.append({box->text(), ContentsSize(*box, QStyle::SE_CheckBoxContents)});
    }
    return captions;
}

bool AllFit(const QList<Caption>& captions, const QFont& font) {
    const QFontMetrics metrics(font);
    return std::all_of(captions.begin(), captions.end(), [&](const Caption& caption) {
        return metrics.horizontalAdvance(caption.text) <= caption.room.width() &&
               metrics.height() <= caption.room.height();
    });
}

int Pixels(const QFont& font) {
    return QFontInfo(font).pixelSize();
}

// font, made just small enough that no caption is cut by the layout.
QFont FittingFont(const QList<Caption>& captions, QFont font) {
    int pixels = Pixels(font);
    while (!AllFit(captions, font) && pixels > kSmallestFontPixels) font.setPixelSize(--pixels);
    return font;
}

// Scales both edges, so that controls that meet in the layout still meet.
QRect Scaled(const QRect& rect, double factor) {
    const QPoint topLeft(qRound(rect.x() * factor), qRound(rect.y() * factor));
    const QPoint end(qRound((rect.x() + rect.width()) * factor), qRound((rect.y() + rect.height()) * factor));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

void ScaleLayout(QWidget& form, double factor) {
    for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isWindow()) control->setGeometry(Scaled(control->geometry(), factor));
    }
    form.setFixedSize(Scaled(QRect(QPoint(), form.size()), factor).size());
}

// wanted, or the nearest value from first to last; first where there is no room at all.
int NearestWithin(int wanted, int first, int last) {
    return std::clamp(wanted, first, std::max(first, last));
}

}  // namespace

void FitToSystemFont(QWidget& form) {
    const QList<Caption> captions = Captions(form);
    const QFont system = QApplication::font();
    const std::optional<QFont> designedFont = DesignedFont();
    const QFont designed = FittingFont(captions, designedFont.value_or(system));
    if (Pixels(system) <= Pixels(designed)) {
        form.setFont(designed);
        return;
    }
    // Without the designed font, designed already is the system font made to fit.
    const QFont systemFitting = designedFont ? FittingFont(captions, system) : designed;
    ScaleLayout(form, double(Pixels(system)) / Pixels(systemFitting));
    form.setFont(system);
}

void PlaceOnScreen(QWidget& window, const QPoint& position) {
    const QScreen* screen = QGuiApplication::screenAt(position);
    const QRect available = (screen != nullptr ? screen : window.screen())->availableGeometry();
    const QSize size = window.frameGeometry().size();
    window.move(NearestWithin(position.x(), available.left(), available.right() + 1 - size.width()),
                NearestWithin(position.y(), available.top(), available.bottom() + 1 - size.height()));
}

}  // namespace ostrel::app
