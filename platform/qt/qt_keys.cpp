// Qt's key codes turned into the keys the forms tell apart.
#include "qt/qt_keys.h"

#include <Qt>

namespace platform {

Key neutralKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace:
        return Key::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Return;
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    default:
        return Key::Other;
    }
}

} // namespace platform
