// A settings file written under one locale and played under another, as a screensaver daemon that starts the
// program without the session's LANG does: the amounts carry the separator of the locale that wrote them, and
// every locale reads the point and the comma alike, credits its wins, charges its tickets and writes its own.
#include "app/program.h"
#include "engine/Unit2.h"
#include "windows/Unit4.h"
#include "windows/result_frame.h"

#include "support/headless_program.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <string>

namespace {

// The locale a row runs in, for the program's reading of the user's settings and for the process's C library
// (as the toolkit sets it at start); both are put back after the row.
class InLocale {
public:
    explicit InLocale(const char* name) : all_("LC_ALL", name), before_(std::setlocale(LC_ALL, nullptr))
    {
        locale_t probe = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
        available_ = probe != static_cast<locale_t>(nullptr);
        if (available_)
            freelocale(probe);
        std::setlocale(LC_ALL, "");
    }
    ~InLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    InLocale(const InLocale&) = delete;
    InLocale& operator=(const InLocale&) = delete;

    bool available() const { return available_; }

private:
    ScopedEnv all_;
    std::string before_;
    bool available_ = false;
};

// An amount of whole quarters as the locale writes it: "120", "120,5", "20.25".
std::string quarters(long q, const std::string& separator)
{
    const char* fractions[] = {"", "25", "5", "75"};
    const std::string whole = std::to_string(q / 4);
    return q % 4 == 0 ? whole : whole + separator + fractions[q % 4];
}

constexpr int kGames = 12;

// What a run of kGames games at the fastest pace did.
struct Played {
    int games = 0;
    long prizeQuarters = 0;
    int wins = 0;
    std::string file;
    std::vector<std::string> boxes;
    std::vector<std::string> complaints;
    std::string separator;
};

// The program in the locale given, from a file of the amounts given, until kGames games are saved. The price
// is 12.5, so every prize is a whole number of halves.
Played play(const char* locale, const std::string& earned, const std::string& spent, const std::string& price)
{
    InLocale in(locale);
    EXPECT_TRUE(in.available()) << locale << ": the build compiles it into LOCPATH";
    Played played;
    HeadlessOptions options;
    options.format = platform::FormatSettings::system();
    played.separator = options.format.decimalSeparator;
    options.settings = "0\r\n" + earned + "\r\n" + spent + "\r\n1\r\n0\r\n\xF0\xF3\xE1\r\n" + price + "\r\n";
    options.seed = 4;
    HeadlessApplication app({"/s"}, options);
    Program program(app.application);
    TForm2& engine = *program.forms.Form2;
    app.windows.onShow = [&](platform::Form& form) {
        if (dynamic_cast<TForm4*>(&form)) {
            ++played.wins;
            played.prizeQuarters += (88 - std::stoi(engine.Edit6)) * 50;
        }
    };
    app.application.start();
    // A game at the fastest pace is some 2.7 s on the virtual clock; an engine that stops never gets there.
    app.loop.runUntil([&] { return engine.E1 == std::to_string(kGames); }, kGames * 4000);
    played.games = std::stoi(engine.E1);
    played.file = app.folders.readSettings();
    for (const auto& box : app.windows.errorBoxes)
        played.boxes.push_back(box.text);
    played.complaints = app.complaints;
    return played;
}

struct Row {
    const char* locale;
    const char* separator;   // the locale's own
    const char* written;     // the separator of the locale that wrote the file
};

void playRow(const Row& row)
{
    const std::string w = row.written;
    // Earned 100.5, spent 20.25, the price 12.5: in quarters 402, 81 and 50.
    const Played played = play(row.locale, "100" + w + "5", "20" + w + "25", "12" + w + "5");
    EXPECT_EQ(played.separator, row.separator);
    EXPECT_EQ(played.boxes, std::vector<std::string>{});
    EXPECT_EQ(played.complaints, std::vector<std::string>{});
    ASSERT_EQ(played.games, kGames) << "the engine stood still";
    ASSERT_GE(played.wins, 2) << "the seed gives wins to credit";
    // Computed amounts are written in the locale's form; the price, never computed, as it was read.
    const std::string expected = std::to_string(kGames) + "\r\n" + quarters(402 + played.prizeQuarters, row.separator)
        + "\r\n" + quarters(81 + kGames * 50, row.separator) + "\r\n1\r\n0\r\n\xF0\xF3\xE1\r\n12" + w + "5\r\n";
    EXPECT_EQ(played.file, expected);
}

TEST(LocaleNumbers, EitherSeparatorIsReadInEveryLocaleAndTheLocalesOwnIsWritten)
{
    const Row rows[] = {
        {"C", ".", ","},           {"C", ".", "."},
        {"ru_RU.UTF-8", ",", "."}, {"ru_RU.UTF-8", ",", ","},
        {"de_DE.UTF-8", ",", "."}, {"de_DE.UTF-8", ",", ","},
        {"tr_TR.UTF-8", ",", "."}, {"tr_TR.UTF-8", ",", ","},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + ", the file written with '" + row.written + "'");
        playRow(row);
    }
}

} // namespace
