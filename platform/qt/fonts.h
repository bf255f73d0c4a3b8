// The program's type faces on this desktop: each face the forms name, mapped to close equivalents that
// also carry Cyrillic; and text measured the way it is drawn.
#pragma once

#include "core/element.h"
#include "core/geometry.h"

#include <QFont>

namespace platform {

QFont toQFont(const Font& font);

class QtTextMetrics : public TextMetrics {
public:
    Size textSize(std::string_view text, const Font& font) const override;
};

} // namespace platform
