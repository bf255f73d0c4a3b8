// The settings file, for any bytes: what a game end and the dialog replace is what the file then holds, every
// other line comes back byte for byte, no line is lost or made up, and a second round trip changes nothing.
#include "properties.h"

#include "core/cp1251.h"
#include "core/errors.h"
#include "core/lines.h"
#include "core/text_number.h"
#include "headless/memory_files.h"
#include "store/settings_file.h"

#include "support/valid_utf8.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace fuzz {

namespace {

const std::string kPath = "/program/setting/mfz.dat";

// A line as the file holds it, found the plain way: CR LF, a lone CR and a lone LF each end one.
struct Piece {
    std::string bytes;
    bool hadBreak = true;
};

std::vector<Piece> piecesOf(std::string_view bytes)
{
    std::vector<Piece> pieces;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            pieces.push_back({line});
            line.clear();
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += bytes[i];
        }
    }
    if (!line.empty())
        pieces.push_back({line, false});
    return pieces;
}

// The bytes a save must give: the replaced lines, each followed by CR LF, then the file's own lines.
std::string expectedFile(const std::vector<std::string>& replaced, const std::vector<Piece>& pieces)
{
    std::string out;
    for (const std::string& line : replaced)
        out += line + "\r\n";
    for (std::size_t i = replaced.size(); i < pieces.size(); ++i) {
        out += pieces[i].bytes;
        if (pieces[i].hadBreak)
            out += "\r\n";
    }
    return out;
}

// A line shown in UTF-8 and written back from it: the same bytes, but for the one byte without a character.
std::string throughTheDialog(const std::string& bytes)
{
    return platform::cp1251::fromUtf8(platform::cp1251::toUtf8(bytes));
}

std::string visible(std::string_view bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Loads the file, lets the change replace lines, saves, and compares with what must be there.
std::string roundTrip(const std::string& bytes, const char* what,
                      const std::function<std::optional<std::vector<std::string>>(const platform::Lines&)>& change,
                      const std::function<std::string(const std::vector<std::string>&)>& expected)
{
    platform::MemoryFiles files;
    files.contents[kPath] = bytes;
    platform::Lines lines;
    store::loadLines(files, lines, kPath);
    const std::optional<std::vector<std::string>> replaced = change(lines);
    if (!replaced)
        return {};
    for (std::size_t i = 0; i < replaced->size(); ++i)
        lines.replace(i, (*replaced)[i]);
    store::saveLines(files, lines, kPath);
    const std::string saved = files.contents[kPath];
    std::vector<std::string> replacedBytes;
    for (const std::string& text : *replaced)
        replacedBytes.push_back(platform::cp1251::fromUtf8(text));
    if (saved != expected(replacedBytes))
        return std::string(what) + " saved '" + visible(saved) + "' for '" + visible(bytes) + "'";
    if (piecesOf(saved).size() != std::max(piecesOf(bytes).size(), replaced->size()))
        return std::string(what) + " changed the count of lines of '" + visible(bytes) + "'";

    // Loaded again and saved with nothing replaced, the file stays as it is.
    platform::Lines again;
    store::loadLines(files, again, kPath);
    store::saveLines(files, again, kPath);
    if (files.contents[kPath] != saved)
        return std::string(what) + ": a second round trip changed '" + visible(saved) + "'";
    return {};
}

} // namespace

std::string settingsFileProperties(std::string_view view)
{
    const std::string bytes(view);
    const std::vector<Piece> pieces = piecesOf(bytes);

    platform::MemoryFiles files;
    files.contents[kPath] = bytes;
    platform::Lines lines;
    store::loadLines(files, lines, kPath);
    if (lines.count() != pieces.size())
        return "loaded " + std::to_string(lines.count()) + " lines of " + std::to_string(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string text = lines.line(i);
        if (!validUtf8(text) || text != platform::cp1251::toUtf8(pieces[i].bytes))
            return "line " + std::to_string(i) + " reads as '" + visible(text) + "'";
        if (pieces[i].bytes.find('\x98') == std::string::npos && throughTheDialog(pieces[i].bytes) != pieces[i].bytes)
            return "line '" + visible(pieces[i].bytes) + "' does not come back from UTF-8";
    }
    if (lines.line(pieces.size()) != "")
        return "a line past the end is not empty";

    // Saved as loaded.
    std::string problem = roundTrip(bytes, "an unchanged save",
        [](const platform::Lines&) { return std::vector<std::string>{}; },
        [&](const std::vector<std::string>& replaced) { return expectedFile(replaced, pieces); });
    if (!problem.empty())
        return problem;

    // A game end: the games count raised, the money earned as it was, the money spent raised by the price.
    const platform::TextNumbers numbers(platform::FormatSettings{",", ":"});
    problem = roundTrip(bytes, "a game end",
        [&](const platform::Lines& l) -> std::optional<std::vector<std::string>> {
            try {
                using store::SettingsLine;
                return std::vector<std::string>{numbers.plus(store::readLine(l, SettingsLine::GamesPlayed), 1),
                                                store::readLine(l, SettingsLine::MoneyEarned),
                                                numbers.sum(store::readLine(l, SettingsLine::MoneySpent),
                                                            store::readLine(l, SettingsLine::TicketPrice))};
            } catch (const platform::Error&) {
                return std::nullopt; // the engine stops before it saves
            }
        },
        [&](const std::vector<std::string>& replaced) { return expectedFile(replaced, pieces); });
    if (!problem.empty())
        return problem;

    // The dialog's OK: the seven lines as it showed them, the sound switch as "1" or "0".
    return roundTrip(bytes, "the dialog's OK",
        [](const platform::Lines& l) -> std::optional<std::vector<std::string>> {
            std::vector<std::string> shown;
            for (const store::SettingsLineRow& row : store::kSettingsLines) {
                const std::string text = store::readLine(l, row.line);
                shown.push_back(row.line == store::SettingsLine::Sound ? (text == "1" ? "1" : "0") : text);
            }
            return shown;
        },
        [&](const std::vector<std::string>& replaced) {
            std::vector<std::string> expected = replaced;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                if (i != store::indexOf(store::SettingsLine::Sound))
                    expected[i] = i < pieces.size() ? throughTheDialog(pieces[i].bytes) : "";
            }
            return expectedFile(expected, pieces);
        });
}

} // namespace fuzz
