// Gives a window of ours the keyboard at once on X11, whatever the toolkit last heard of the server's clock.
#pragma once

#include <QWidget>

namespace platform {

// The toolkit asks for the focus with the time of the last event it saw. When a box of ours closes, the server
// sends the focus back to the root at its own, later time, and ignores a request stamped earlier: the keys would
// go nowhere until some window of ours was shown again. This asks with the server's current time, which is never
// too early. Elsewhere than on X11 it does nothing.
void takeKeyboardNow(QWidget& window);

} // namespace platform
