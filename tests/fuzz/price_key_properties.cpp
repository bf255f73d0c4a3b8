// The settings dialog's price field, for any keys typed: its text always reads as a number or is empty, holds
// nothing but digits and at most one separator (the locale's, or the point or comma of a price saved in another
// locale), and each key changes it by at most one character at its end (a separator typed first brings the zero
// before it).
#include "properties.h"

#include "app/forms.h"
#include "core/errors.h"
#include "core/keys.h"
#include "core/text_number.h"
#include "core/utf8.h"
#include "headless/headless_program.h"
#include "headless/memory_files.h"
#include "windows/Unit3.h"

#include <memory>

namespace fuzz {

namespace {

// A settings dialog that is never shown, in a locale of the separator given: all the key filter needs.
struct PriceField {
    explicit PriceField(const char* separator)
        : program({.environment = {{}, "/program/varnika", {separator, ":"}, [] { return 0; },
                                   std::make_shared<platform::MemoryFiles>()}}),
          dialog(program.application, forms)
    {
    }

    platform::HeadlessProgram program;
    Forms forms;
    TForm3 dialog;
};

// The three locales' fields, made once: a dialog is far slower to make than a few keys are to type.
PriceField& fieldFor(unsigned char choice)
{
    static PriceField point("."), comma(","), arabic("\u066b");
    PriceField* fields[] = {&point, &comma, &arabic};
    return *fields[choice % 3];
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The separator of either form at the place, or nothing.
std::string_view separatorAt(const std::string& text, std::size_t i, const std::string& separator)
{
    for (const std::string_view form : {std::string_view(separator), std::string_view("."), std::string_view(",")}) {
        if (text.compare(i, form.size(), form) == 0)
            return form;
    }
    return {};
}

// What the field may hold: digits, and at most one separator after at least one of them; and it reads as a
// number.
std::string checkText(const std::string& text, const std::string& separator, const platform::FormatSettings& format)
{
    bool separatorSeen = false;
    for (std::size_t i = 0; i < text.size();) {
        if (isDigit(text[i])) {
            ++i;
        } else if (const std::string_view form = separatorAt(text, i, separator);
                   !separatorSeen && i > 0 && !form.empty()) {
            separatorSeen = true;
            i += form.size();
        } else {
            return "holds '" + text + "'";
        }
    }
    if (!text.empty() && !platform::parseNumber(text, format))
        return "'" + text + "' reads as no number";
    return {};
}

} // namespace

std::string priceKeyProperties(std::string_view bytes)
{
    if (bytes.size() < 2)
        return {};
    PriceField& field = fieldFor(static_cast<unsigned char>(bytes[0]));
    platform::Edit& edit = field.dialog.Edit1;
    const platform::FormatSettings& format = field.program.application.format();
    const std::string& separator = format.decimalSeparator;
    // What the field can hold when the dialog opens on a file the dialog itself wrote, in this locale or in one
    // of the point or the comma, or the arrows left; the longest is a few digits short of the largest number
    // there is.
    const std::string starts[] = {"", "0", "10", "12" + separator + "5", "30000", std::string(300, '9'), "12.5", "12,5"};
    edit.setText(starts[static_cast<unsigned char>(bytes[1]) % 8]);

    // The ASCII keys as they are, the other bytes as letters of the Cyrillic block.
    for (unsigned char byte : bytes.substr(2)) {
        const char32_t key = byte < 0x80 ? char32_t{byte} : char32_t{0x400} + byte;
        const std::string before = edit.text();
        edit.type(key);
        const std::string& after = edit.text();
        if (std::string problem = checkText(after, separator, format); !problem.empty())
            return "after '" + before + "' and key " + std::to_string(static_cast<unsigned>(key)) + ": " + problem;

        // The text without its last character: its continuation bytes, then the byte that leads them.
        std::string lessOne = before;
        while (!lessOne.empty()) {
            const auto last = static_cast<unsigned char>(lessOne.back());
            lessOne.pop_back();
            if ((last & 0xC0) != 0x80)
                break;
        }
        const bool oneMore = after.size() > before.size() && after.starts_with(before)
            && platform::firstCharacter(std::string_view(after).substr(before.size())) != 0
            && (after.size() - before.size() <= 4);
        const bool zeroAndSeparator = before.empty() && after == "0" + separator;
        if (after != before && !oneMore && after != lessOne && !zeroAndSeparator)
            return "key " + std::to_string(static_cast<unsigned>(key)) + " turned '" + before + "' into '" + after + "'";
        if (key == platform::backspaceCharacter && after != lessOne)
            return "Backspace turned '" + before + "' into '" + after + "'";
    }
    return {};
}

} // namespace fuzz
