// Qt's key codes turned into the keys the forms tell apart.
#pragma once

#include "core/keys.h"

namespace platform {

// The key for one of Qt's key codes (Qt::Key); the keypad's Enter is Return, as the forms see it.
Key neutralKey(int qtKey);

} // namespace platform
