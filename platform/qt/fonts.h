// The program's type faces on this desktop: each face the forms name, mapped to close equivalents that
// also carry Cyrillic; and text measured the way it is drawn.
#pragma once

#include "core/element.h"
#include "core/geometry.h"

#include <QFont>

#include <memory>

namespace platform {

QFont toQFont(const Font& font);

// Measures with the font metrics of each face and size, made once: the table has hundreds of labels in a
// handful of fonts.
class QtTextMetrics : public TextMetrics {
public:
    QtTextMetrics();
    ~QtTextMetrics() override;
    Size textSize(std::string_view text, const Font& font) const override;

private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

} // namespace platform
