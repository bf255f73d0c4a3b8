// A window system that shows nothing and records what the program asked of it, for tests.
#include "headless/headless_window_system.h"

#include <algorithm>

namespace platform {

HeadlessWindowSystem::HeadlessWindowSystem(Size screen, const TextMetrics* metrics) : screen_(screen), metrics_(metrics)
{
}

Size HeadlessWindowSystem::RoughMetrics::textSize(std::string_view text, const Font& font) const
{
    // Counts characters, not the bytes of their UTF-8 form.
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return {static_cast<int>(characters) * font.pixelSize * 6 / 10, font.pixelSize * 5 / 4};
}

void HeadlessWindowSystem::View::formChanged()
{
    if (form_.windowState() == WindowState::Maximized && form_.borderStyle() == BorderStyle::None)
        form_.clientAreaChanged({0, 0, system_.screen_.width, system_.screen_.height});
}

void HeadlessWindowSystem::showForm(Form& form)
{
    shownForms.push_back(&form);
    if (!form.view()) {
        views_.push_back(std::make_unique<View>(*this, form));
        form.attachView(views_.back().get());
    }
    form.view()->formChanged();
    if (onShow)
        onShow(form);
}

void HeadlessWindowSystem::hideForm(Form&) {}

void HeadlessWindowSystem::releaseForm(Form& form)
{
    if (!form.view())
        return;
    std::erase_if(views_, [&](const auto& v) { return v.get() == form.view(); });
    form.attachView(nullptr);
}

void HeadlessWindowSystem::confineCursor(Form&, Rect screenRect)
{
    cursorConfined = true;
    cursorRect = screenRect;
}

void HeadlessWindowSystem::releaseCursor()
{
    cursorConfined = false;
    cursorHidden = false;
}

void HeadlessWindowSystem::errorBox(const Form* owner, std::string_view title, std::string_view text)
{
    errorBoxes.push_back({std::string(title), std::string(text), owner});
    if (whileErrorBox)
        whileErrorBox(Box(errorBoxes.back()));
}

MessageResult HeadlessWindowSystem::messageBox(const Form* owner, std::string_view title, std::string_view text,
                                               MessageButtons)
{
    messageBoxes.push_back({std::string(title), std::string(text), owner});
    if (messageAnswers.empty())
        return MessageResult::Ok;
    MessageResult answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

} // namespace platform
