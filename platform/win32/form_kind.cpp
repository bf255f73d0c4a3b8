// Which forms are dialogs: those with a control among their elements; the others are painted.
#include "win32/dialog_window.h"

#include "core/controls.h"
#include "core/element.h"

#include <algorithm>

namespace platform {

bool hasControls(const Form& form)
{
    return std::any_of(form.elements().begin(), form.elements().end(), [](const Element* e) {
        return dynamic_cast<const Button*>(e) || dynamic_cast<const Choice*>(e) || dynamic_cast<const Edit*>(e) ||
               dynamic_cast<const PageControl*>(e);
    });
}

} // namespace platform
