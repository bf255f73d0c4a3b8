// The program's texts are UTF-8 bytes; Qt's are its own strings.
#pragma once

#include <QString>

#include <string_view>

namespace platform {

inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace platform
