// A window system that shows nothing and records what the program asked of it, for tests.
#pragma once

#include "core/element.h"
#include "core/form.h"
#include "core/window_system.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class HeadlessWindowSystem : public WindowSystem {
public:
    struct Box {
        std::string title;
        std::string text;
        const Form* owner = nullptr;
    };

    // Texts are measured by the metrics given, or roughly (six tenths of the font size a character).
    explicit HeadlessWindowSystem(Size screen = {1024, 768}, const TextMetrics* metrics = nullptr);

    void showForm(Form& form) override;
    void hideForm(Form& form) override;
    void releaseForm(Form& form) override;
    Size screenSize() const override { return screen_; }
    const TextMetrics& textMetrics() const override { return metrics_ ? *metrics_ : roughMetrics_; }
    void confineCursor(Form& over, Rect screenRect) override;
    void hideCursor() override { cursorHidden = true; }
    void releaseCursor() override;
    void openWithDesktop(std::string_view target) override { opened.emplace_back(target); }
    void startProgram(const std::string& executable) override { started.push_back(executable); }
    void errorBox(const Form* owner, std::string_view title, std::string_view text) override;
    MessageResult messageBox(const Form* owner, std::string_view title, std::string_view text,
                             MessageButtons buttons) override;

    // Called as each form is shown, before a modal one takes over: tests look at the screen of the moment.
    std::function<void(Form&)> onShow;
    // Called while an error box stands, before it is answered: a test may let time pass behind it.
    std::function<void(const Box&)> whileErrorBox;

    // What the program did.
    std::vector<Form*> shownForms;          // every form shown, in order (a form shown twice is listed twice)
    std::vector<Box> errorBoxes;
    std::vector<Box> messageBoxes;
    std::deque<MessageResult> messageAnswers;  // answers to the next message boxes; Ok when none is left
    std::vector<std::string> opened;         // what the desktop was asked to open
    std::vector<std::string> started;        // programs started
    bool cursorHidden = false;
    bool cursorConfined = false;
    Rect cursorRect;

private:
    // Stands in for the view of a shown form: a maximised form gets the whole screen.
    class View : public FormView {
    public:
        View(HeadlessWindowSystem& system, Form& form) : system_(system), form_(form) {}
        void invalidate(const Rect&) override {}
        void formChanged() override;
        bool paints() const override { return false; }

    private:
        HeadlessWindowSystem& system_;
        Form& form_;
    };

    class RoughMetrics : public TextMetrics {
    public:
        Size textSize(std::string_view text, const Font& font) const override;
    };

    Size screen_;
    const TextMetrics* metrics_;
    RoughMetrics roughMetrics_;
    std::vector<std::unique_ptr<View>> views_;
};

} // namespace platform
