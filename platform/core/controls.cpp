// The controls of a dialog: buttons, choices, edit fields, pages and the like.
#include "core/controls.h"

#include "core/application.h"
#include "core/errors.h"
#include "core/form.h"
#include "core/regular_file.h"
#include "core/rtf_reader.h"
#include "core/text_number.h"
#include "core/utf8.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Removes the last character, not just its last byte.
void removeLastCharacter(std::string& text)
{
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80)
            break;
    }
}

} // namespace

Button::Button(Form& form, std::string name, Rect bounds, std::string caption, Font font, Element* parent)
    : Element(form, std::move(name), bounds, parent), caption_(std::move(caption)), font_(std::move(font))
{
}

void Button::click()
{
    if (enabled() && OnClick)
        OnClick();
}

Choice::Choice(Form& form, std::string name, Kind kind, Rect bounds, std::string caption, Font font, Element* parent)
    : Element(form, std::move(name), bounds, parent), kind_(kind), caption_(std::move(caption)), font_(std::move(font))
{
}

void Choice::setChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    if (checked_ && kind_ == Kind::RadioButton) {
        for (Element* e : form().elements()) {
            auto* other = dynamic_cast<Choice*>(e);
            if (other && other != this && other->kind_ == Kind::RadioButton && other->parent() == parent())
                other->setChecked(false);
        }
    }
    changed();
}

Edit::Edit(Form& form, std::string name, Rect bounds, std::string text, Font font, Element* parent)
    : Element(form, std::move(name), bounds, parent), text_(std::move(text)), font_(std::move(font))
{
}

std::string_view Edit::firstLine(std::string_view text)
{
    return text.substr(0, text.find_first_of("\r\n"));
}

void Edit::setText(std::string text)
{
    text.resize(firstLine(text).size());
    if (text == text_)
        return;
    text_ = std::move(text);
    changed();
}

char32_t Edit::filter(char32_t key)
{
    if (OnKeyPress)
        OnKeyPress(key);
    return key;
}

void Edit::type(char32_t key)
{
    key = filter(key);
    if (key == 0)
        return;
    std::string text = text_;
    if (key == backspaceCharacter)
        removeLastCharacter(text);
    else
        appendUtf8(text, key);
    setText(std::move(text));
}

UpDown::UpDown(Form& form, std::string name, Rect bounds, Edit& associate, int minimum, int maximum, Element* parent)
    : Element(form, std::move(name), bounds, parent), associate_(associate), minimum_(minimum), maximum_(maximum)
{
}

void UpDown::step(int direction)
{
    double value = minimum_;
    try {
        value = toNumber(associate_.text(), form().application().format());
    } catch (const ConversionError&) {
        // A field that holds no number steps from the bottom of the range.
    }
    // A fraction steps to the next whole number in the arrow's direction.
    const double whole = direction > 0 ? std::floor(value) + 1 : std::ceil(value) - 1;
    const double clamped = std::clamp(whole, static_cast<double>(minimum_), static_cast<double>(maximum_));
    associate_.setText(std::to_string(static_cast<long long>(clamped)));
}

RichEdit::RichEdit(Form& form, std::string name, Rect bounds, Color color, Element* parent)
    : Element(form, std::move(name), bounds, parent), color_(color)
{
}

void RichEdit::loadFromFile(const std::string& path)
{
    std::string bytes = readRegularFile(path);
    document_ = readRtf(bytes);
    source_ = std::move(bytes);
    changed();
}

PageControl::PageControl(Form& form, std::string name, Rect bounds, Element* parent)
    : Element(form, std::move(name), bounds, parent)
{
}

void PageControl::setActivePage(int page)
{
    if (page == activePage_)
        return;
    activePage_ = page;
    changed();
}

TabSheet::TabSheet(Form& form, std::string name, PageControl& pages, std::string caption)
    : Element(form, std::move(name), {0, 0, pages.bounds().width, pages.bounds().height}, &pages),
      caption_(std::move(caption))
{
}

GroupBox::GroupBox(Form& form, std::string name, Rect bounds, std::string caption, Font font, Element* parent)
    : Element(form, std::move(name), bounds, parent), caption_(std::move(caption)), font_(std::move(font))
{
}

} // namespace platform
