// The controls of a dialog: buttons, choices, edit fields, pages and the like. Unlike the painted elements
// of the lotto table, a back end shows each of them with a native widget and reports the user's input back.
#pragma once

#include "core/element.h"
#include "core/keys.h"
#include "core/rich_text.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// A push button, or a flat one with an optional small picture.
class Button : public Element {
public:
    Button(Form& form, std::string name, Rect bounds, std::string caption, Font font, Element* parent = nullptr);

    const std::string& caption() const { return caption_; }
    const Font& font() const { return font_; }
    bool flat() const { return flat_; }
    void setFlat(bool flat) { flat_ = flat; }
    const Picture& glyph() const { return glyph_; }
    void setGlyph(Picture glyph) { glyph_ = std::move(glyph); }

    // The user pressed the button.
    void click();

    void paint(Painter&) const override {}

private:
    std::string caption_;
    Font font_;
    bool flat_ = false;
    Picture glyph_;
};

// A check box or a radio button: a caption and a mark. Checking a radio button unchecks the other radio
// buttons of the same parent.
class Choice : public Element {
public:
    enum class Kind { CheckBox, RadioButton };

    Choice(Form& form, std::string name, Kind kind, Rect bounds, std::string caption, Font font, Element* parent = nullptr);

    Kind kind() const { return kind_; }
    const std::string& caption() const { return caption_; }
    const Font& font() const { return font_; }
    bool checked() const { return checked_; }
    void setChecked(bool checked);

    void paint(Painter&) const override {}

private:
    Kind kind_;
    std::string caption_;
    Font font_;
    bool checked_ = false;
};

// A one-line edit field. Each typed character passes OnKeyPress first, which may change it or drop it by
// setting it to 0; pasted text goes through the same filter, character by character.
class Edit : public Element {
public:
    Edit(Form& form, std::string name, Rect bounds, std::string text, Font font, Element* parent = nullptr);

    // What of a text fits on one line: everything before its first line break. A field's text goes into a
    // file of lines, where a line break would move every line after it.
    static std::string_view firstLine(std::string_view text);

    const std::string& text() const { return text_; }
    // Keeps only the text's first line.
    void setText(std::string text);
    const Font& font() const { return font_; }
    bool flat() const { return flat_; }
    void setFlat(bool flat) { flat_ = flat; }

    // The user typed a character at the end of the text (Backspace removes the last character).
    void type(char32_t key);
    // The character that the filter lets through for a key, or 0.
    char32_t filter(char32_t key);

    std::function<void(char32_t& key)> OnKeyPress;

    void paint(Painter&) const override {}

private:
    std::string text_;
    Font font_;
    bool flat_ = false;
};

// Up and down arrows beside an edit field that step the field's whole number within a range.
class UpDown : public Element {
public:
    UpDown(Form& form, std::string name, Rect bounds, Edit& associate, int minimum, int maximum, Element* parent = nullptr);

    Edit& associate() const { return associate_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    // The user clicked an arrow (or pressed the arrow key in the field). The field then holds plain digits.
    void step(int direction);

    void paint(Painter&) const override {}

private:
    Edit& associate_;
    int minimum_;
    int maximum_;
};

// A read-only view of a formatted text, with a vertical scroll bar.
class RichEdit : public Element {
public:
    RichEdit(Form& form, std::string name, Rect bounds, Color color, Element* parent = nullptr);

    const RichText& document() const { return document_; }
    // The file's own bytes, for a view whose system control reads RTF itself.
    const std::string& source() const { return source_; }
    Color color() const { return color_; }
    // Reads a rich-text file; "Cannot open file <path>" when it cannot be read, and then keeps what it held.
    void loadFromFile(const std::string& path);

    void paint(Painter&) const override {}

private:
    RichText document_;
    std::string source_;
    Color color_;
};

// Pages on tabs, the first one showing at first; each page is a TabSheet child.
class PageControl : public Element {
public:
    PageControl(Form& form, std::string name, Rect bounds, Element* parent = nullptr);

    int activePage() const { return activePage_; }
    void setActivePage(int page);

    void paint(Painter&) const override {}

private:
    int activePage_ = 0;
};

class TabSheet : public Element {
public:
    TabSheet(Form& form, std::string name, PageControl& pages, std::string caption);

    const std::string& caption() const { return caption_; }

    void paint(Painter&) const override {}

private:
    std::string caption_;
};

// A frame with a caption on its top edge around a group of controls.
class GroupBox : public Element {
public:
    GroupBox(Form& form, std::string name, Rect bounds, std::string caption, Font font, Element* parent = nullptr);

    const std::string& caption() const { return caption_; }
    const Font& font() const { return font_; }

    void paint(Painter&) const override {}

private:
    std::string caption_;
    Font font_;
};

// A sunken separator line, horizontal or vertical by its shape.
class Bevel : public Element {
public:
    using Element::Element;
    bool vertical() const { return bounds().height > bounds().width; }

    void paint(Painter&) const override {}
};

} // namespace platform
