#pragma once

class QPoint;
class QWidget;

namespace ostrel::app {

// Fits a form laid out in pixels at 96 dpi to the system font. The form's designed font is MS Sans
// Serif 8 point (11 pixels high) where the system has it, and otherwise the system font made just
// small enough for every caption to fit the layout. While the system font is not larger than the
// designed font, the form keeps its layout and the designed font. A larger system font is kept:
// then the whole form, every control's place and size and the window's, grows by that font's
// size over the size at which its captions fit the layout, so that none is cut.
void FitToSystemFont(QWidget& form);

// Moves a window to position when it fits on the screen there, and otherwise as near to it as
// keeps it inside the screen's available area (a small screen, or one scaled by 2). Before the
// window is first shown, the frame the window system adds to it is not known yet.
void PlaceOnScreen(QWidget& window, const QPoint& position);

}  // namespace ostrel::app
