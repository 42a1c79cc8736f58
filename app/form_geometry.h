#pragma once

class QPoint;
class QWidget;

namespace ostrel::app {

// Fits a form laid out in pixels for its designed font (MS Sans Serif 8 point at 96 dpi, 11 pixels
// high) to the system font. While the system font is not larger than the designed font, the form
// keeps its layout and the designed font where the system has it. A larger system font is kept:
// then the whole form, every control's place and size and the window's, grows by that font's
// size over the size at which its captions fit the layout, so that none is cut.
void FitToSystemFont(QWidget& form);

// Moves a window to position when it fits on the screen there, and otherwise as near to it as
// keeps it inside the screen's available area (a small screen, or one scaled by 2).
void PlaceOnScreen(QWidget& window, const QPoint& position);

}  // namespace ostrel::app
