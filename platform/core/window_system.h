// What the program needs of the desktop: windows for its forms, the cursor, and the standard message boxes.
#pragma once

#include "core/geometry.h"

#include <string_view>

namespace platform {

class Form;
class TextMetrics;

enum class MessageButtons { Ok, OkCancel };
enum class MessageResult { Ok, Cancel };

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Shows the form's window (making it if needed) and attaches a view; modal forms block input to the others.
    virtual void showForm(Form& form) = 0;
    virtual void hideForm(Form& form) = 0;
    // The form is going away: drop its window.
    virtual void releaseForm(Form& form) = 0;

    virtual Size screenSize() const = 0;
    virtual const TextMetrics& textMetrics() const = 0;

    // Keeps the pointer inside a rectangle of the screen, and hides it; both last until the program ends.
    virtual void confineCursor(Form& over, Rect screenRect) = 0;
    virtual void hideCursor() = 0;
    // Gives the pointer back to the desktop as the program ends.
    virtual void releaseCursor() = 0;

    // Opens a web or mail address, or a file, with the desktop's default program for it; nothing is reported.
    virtual void openWithDesktop(std::string_view target) = 0;
    // Starts the program file again as a process of its own, with no arguments.
    virtual void startProgram(const std::string& executable) = 0;

    // The application's error box: stop icon, one OK button. Runs a nested loop until answered. A box stands
    // above its owner's window (when there is one) and gives the keyboard back to the program's windows as it
    // closes.
    virtual void errorBox(const Form* owner, std::string_view title, std::string_view text) = 0;
    virtual MessageResult messageBox(const Form* owner, std::string_view title, std::string_view text,
                                     MessageButtons buttons) = 0;
};

} // namespace platform
