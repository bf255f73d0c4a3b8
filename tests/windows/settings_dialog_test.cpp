// The settings dialog: what it shows of the file, what OK, Cancel and Apply write, the price field's filter,
// the arrows, the statistics reset and the clock.
#include "app/Unit1.h"
#include "app/only_one_program.h"
#include "app/program.h"
#include "core/errors.h"
#include "engine/Unit2.h"
#include "windows/Unit3.h"

#include "support/headless_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

const std::string kFile = "12\r\n300\r\n150\r\n2500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n";

// The program started without arguments, so that it shows its settings dialog; the test acts on the
// dialog while it is up, then the user's last action (or the test's close) ends it.
class Dialog {
public:
    explicit Dialog(std::optional<std::string> file, HeadlessOptions options = {})
        : app({}, withSettings(std::move(options), std::move(file))), program(app.application)
    {
    }

    // Shows the dialog and runs the action while it is up; the program ends with the dialog.
    void use(const std::function<void(TForm3&)>& action)
    {
        app.loop.at(100, [&] {
            auto* dialog = dynamic_cast<TForm3*>(app.application.modalForm());
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
            if (!app.application.terminated())
                dialog->close();
        });
        app.application.start();
        app.loop.runFor(1000);
    }

    HeadlessApplication app;
    Program program;

private:
    static HeadlessOptions withSettings(HeadlessOptions options, std::optional<std::string> file)
    {
        options.settings = std::move(file);
        return options;
    }
};

int chosenPace(TForm3& d)
{
    const platform::Choice* choices[] = {&d.RadioButton1, &d.RadioButton2, &d.RadioButton3, &d.RadioButton4, &d.RadioButton5};
    int chosen = 0;
    for (int k = 1; k <= 5; ++k) {
        if (choices[k - 1]->checked())
            chosen = chosen == 0 ? k : -1;
    }
    return chosen;
}

} // namespace

TEST(SettingsDialog, ShowsTheFileInItsControls)
{
    struct Case {
        const char* name;
        std::string file;
        int pace;  // 0: none chosen
        bool sound;
        const char* games;
        const char* currency;
        const char* price;
    };
    const Case cases[] = {
        {"the example file", kFile, 4, true, "12", "руб", "10"},
        {"the fastest pace", "0\r\n0\r\n0\r\n1\r\n1\r\n$\r\n2,5\r\n", 1, true, "0", "$", "2,5"},
        {"a pace none of the choices store", "0\r\n0\r\n0\r\n1000\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n", 0, true, "0", "руб", "10"},
        {"sound off", "0\r\n0\r\n0\r\n500\r\n0\r\n\xF0\xF3\xE1\r\n10\r\n", 2, false, "0", "руб", "10"},
        {"a sound line with a blank", "0\r\n0\r\n0\r\n3500\r\n1 \r\n\xF0\xF3\xE1\r\n10\r\n", 5, false, "0", "руб", "10"},
        {"statistics as stored", "05\r\n0300\r\n0\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n", 3, true, "05", "руб", "10"},
        {"three lines only", "1\r\n2\r\n3\r\n", 0, false, "1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog dialog(c.file);
        dialog.use([&](TForm3& d) {
            EXPECT_EQ(d.caption(), "Настройки заставки");
            EXPECT_EQ(d.PageControl1.activePage(), 0);
            EXPECT_EQ(chosenPace(d), c.pace);
            EXPECT_EQ(d.CheckBox1.checked(), c.sound);
            EXPECT_EQ(d.Label12.caption(), c.games);
            EXPECT_EQ(d.Edit2.text(), c.currency);
            EXPECT_EQ(d.Edit1.text(), c.price);
            EXPECT_FALSE(d.RichEdit1.document().paragraphs.empty());
        });
        EXPECT_TRUE(dialog.app.windows.errorBoxes.empty());
    }
}

TEST(SettingsDialog, OkWritesTheSevenLinesFromTheControlsAndEnds)
{
    Dialog dialog("12\r\n300\r\n150\r\n2500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\nseven\r\n\x98" "eight");
    dialog.use([](TForm3& d) {
        d.RadioButton2.setChecked(true);
        d.CheckBox1.setChecked(false);
        d.Edit2.setText("€");
        d.Edit1.setText("12,5");
        d.Button1.click();
    });
    EXPECT_TRUE(dialog.app.application.terminated());
    EXPECT_EQ(dialog.app.folders.readSettings(), "12\r\n300\r\n150\r\n500\r\n0\r\n\x88\r\n12,5\r\nseven\r\n\x98" "eight");
}

TEST(SettingsDialog, AFieldKeepsOneLineSoTheFileKeepsItsSevenLines)
{
    // A text with a line break reaches a field by a paste; it must not push the price to an eighth line.
    const struct {
        const char* currency;
        const char* price;
        const char* written;  // lines 5 and 6 of the file
    } cases[] = {
        {"руб\nxyz", "7\n8", "\xF0\xF3\xE1\r\n7\r\n"},
        {"руб\r\nxyz\r\n", "7\r\n", "\xF0\xF3\xE1\r\n7\r\n"},
        {"руб\rxyz", "\r8", "\xF0\xF3\xE1\r\n\r\n"},
        {"\nxyz", "7", "\r\n7\r\n"},
    };
    for (const auto& c : cases) {
        Dialog dialog(kFile);
        dialog.use([&](TForm3& d) {
            d.Edit2.setText(c.currency);
            d.Edit1.setText(c.price);
            d.Button1.click();
        });
        EXPECT_EQ(dialog.app.folders.readSettings(), std::string("12\r\n300\r\n150\r\n2500\r\n1\r\n") + c.written)
            << c.currency;
    }
}

TEST(SettingsDialog, OkWithNoPaceChosenKeepsTheStoredPace)
{
    Dialog dialog("0\r\n0\r\n0\r\n1000\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
    dialog.use([](TForm3& d) { d.Button1.click(); });
    EXPECT_EQ(dialog.app.folders.readSettings(), "0\r\n0\r\n0\r\n1000\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
}

TEST(SettingsDialog, CancelAndTheCloseBoxWriteNothing)
{
    for (bool closeBox : {false, true}) {
        Dialog dialog(kFile);
        dialog.use([&](TForm3& d) {
            d.RadioButton1.setChecked(true);
            d.Edit1.setText("99");
            if (closeBox)
                d.close();
            else
                d.Button2.click();
        });
        EXPECT_TRUE(dialog.app.application.terminated());
        EXPECT_EQ(dialog.app.folders.readSettings(), kFile);
    }
}

TEST(SettingsDialog, TheStatisticsResetNeedsAConfirmationAndOk)
{
    struct Case {
        const char* name;
        platform::MessageResult answer;
        bool ok;
        std::string file;
    };
    const Case cases[] = {
        {"confirmed, then OK", platform::MessageResult::Ok, true, "0\r\n0\r\n0\r\n2500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n"},
        {"confirmed, then Cancel", platform::MessageResult::Ok, false, kFile},
        {"not confirmed, then OK", platform::MessageResult::Cancel, true, kFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog dialog(kFile);
        dialog.app.windows.messageAnswers.push_back(c.answer);
        dialog.use([&](TForm3& d) {
            d.SpeedButton1.click();
            const bool confirmed = c.answer == platform::MessageResult::Ok;
            EXPECT_EQ(d.Label14.caption(), confirmed ? "0" : "300");
            if (c.ok)
                d.Button1.click();
            else
                d.Button2.click();
        });
        ASSERT_EQ(dialog.app.windows.messageBoxes.size(), 1u);
        EXPECT_EQ(dialog.app.windows.messageBoxes[0].title, "Внимание");
        EXPECT_EQ(dialog.app.windows.messageBoxes[0].text, "Вы уверены что хотите сбросить данные статистики?");
        EXPECT_EQ(dialog.app.folders.readSettings(), c.file);
    }
}

TEST(SettingsDialog, ThePriceFieldTakesDigitsAndOneSeparatorOfTheLocale)
{
    struct Case {
        const char* separator;
        std::u32string typed;
        std::string shown;
    };
    const Case cases[] = {
        {",", U"12.5", "12,5"},   {",", U"12,5", "12,5"},    {",", U"1.2.3", "1,23"},
        {".", U"12,5", "12.5"},   {".", U"7a b-8", "78"},    {",", U"1\b2", "2"},
        {",", U"12\b\b", ""},     {",", U"ж5+е,", "5,"},      {"\u066b", U"3.25", "3\u066b25"},
        // A fraction typed first starts from a zero, so that the field always reads as a number.
        {",", U".5", "0,5"},      {".", U",", "0."},         {",", U"1\b,5", "0,5"},
        {"\u066b", U",", "0\u066b"}, {",", U"0,\b\b", ""},
        // Digits stop where the number would pass the largest one there is (about 1.8 times ten to the 308th).
        {".", std::u32string(400, U'9') + U".5", std::string(308, '9') + ".5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("separator ") + c.separator + ", shown " + c.shown.substr(0, 20));
        HeadlessOptions options;
        options.format.decimalSeparator = c.separator;
        Dialog dialog(kFile, options);
        dialog.use([&](TForm3& d) {
            d.Edit1.setText("");
            for (char32_t key : c.typed)
                d.Edit1.type(key);
            EXPECT_EQ(d.Edit1.text(), c.shown);
        });
    }
}

// A price saved in a locale of the other separator opens as it was saved: it reads as a number, so the field
// takes no second separator of either form, and the locale's own comes back once the first is gone.
TEST(SettingsDialog, APriceSavedInAnotherLocaleKeepsOneSeparator)
{
    struct Case {
        const char* separator;
        const char* saved;
        std::u32string typed;
        std::string shown;
    };
    const Case cases[] = {
        {",", "12.5", U",.7", "12.57"},   {".", "12,5", U".,7", "12,57"},   {",", "12.", U",5", "12.5"},
        {",", "12.5", U",5", "12,5"}, {"٫", "3.2", U",5", "3.25"}, {"٫", "3,2", U".5", "3,25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("separator ") + c.separator + ", saved " + c.saved);
        HeadlessOptions options;
        options.format.decimalSeparator = c.separator;
        Dialog dialog("12\r\n300\r\n150\r\n2500\r\n1\r\n\xF0\xF3\xE1\r\n" + std::string(c.saved) + "\r\n", options);
        dialog.use([&](TForm3& d) {
            EXPECT_EQ(d.Edit1.text(), c.saved);
            for (char32_t key : c.typed)
                d.Edit1.type(key);
            EXPECT_EQ(d.Edit1.text(), c.shown);
            d.Button1.click();
        });
        EXPECT_EQ(dialog.app.folders.readSettings(),
                  "12\r\n300\r\n150\r\n2500\r\n1\r\n\xF0\xF3\xE1\r\n" + c.shown + "\r\n");
    }
}

// The file holds Windows-1251 text: what the currency field shows is exactly what OK saves, so a character the
// code page lacks never enters it, typed or pasted (both go through the same filter, character by character).
TEST(SettingsDialog, TheCurrencyFieldTakesOnlyWhatTheFileCanHold)
{
    struct Case {
        std::u32string typed;
        std::string shown;
        std::string saved;
    };
    const Case cases[] = {
        {U"\u20bd", "", ""},                                   // the rouble sign
        {U"\u20bdруб", "руб", "\xF0\xF3\xE1"},
        {U"€ ₴ №", "€  №", "\x88  \xB9"},                      // the hryvnia sign is not in the code page
        {U"руб\U0001F600.", "руб.", "\xF0\xF3\xE1."},             // nor is anything beyond the basic plane
        {U"$?", "$?", "$?"},
        {U"ab\bc", "ac", "ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Dialog dialog(kFile);
        dialog.use([&](TForm3& d) {
            d.Edit2.setText("");
            for (char32_t key : c.typed)
                d.Edit2.type(key);
            EXPECT_EQ(d.Edit2.text(), c.shown);
            d.Button1.click();
        });
        EXPECT_EQ(dialog.app.folders.readSettings(), "12\r\n300\r\n150\r\n2500\r\n1\r\n" + c.saved + "\r\n10\r\n");
    }
}

TEST(SettingsDialog, TheArrowsStepThePriceByOneWithinItsRange)
{
    struct Case {
        const char* before;
        int direction;
        const char* after;
    };
    const Case cases[] = {{"10", 1, "11"},     {"10", -1, "9"},    {"30000", 1, "30000"}, {"0", -1, "0"},
                          {"29999", 1, "30000"}, {"12,5", 1, "13"}, {"12,5", -1, "12"},    {"", 1, "1"},
                          {"abc", 1, "1"},      {"40000", -1, "30000"}, {"12.5", 1, "13"},  {"12.5", -1, "12"},
                          {"1.234,5", 1, "1"}};
    Dialog dialog(kFile, HeadlessOptions{.format = {",", ":"}});
    dialog.use([&](TForm3& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.before) + (c.direction > 0 ? " up" : " down"));
            d.Edit1.setText(c.before);
            d.UpDown1.step(c.direction);
            EXPECT_EQ(d.Edit1.text(), c.after);
        }
    });
}

TEST(SettingsDialog, ApplySavesEndsAndStartsTheProgramAgainFreeOfThisRunsLock)
{
    Dialog dialog(kFile);
    dialog.use([](TForm3& d) {
        d.RadioButton3.setChecked(true);
        d.Button3.click();
    });
    EXPECT_TRUE(dialog.app.application.terminated());
    EXPECT_EQ(dialog.app.folders.readSettings(), "12\r\n300\r\n150\r\n1500\r\n1\r\n\xF0\xF3\xE1\r\n10\r\n");
    EXPECT_EQ(dialog.app.windows.started, (std::vector<std::string>{(dialog.app.folders.program() / "varnika").string()}));
    EXPECT_TRUE(platform::InstanceLock(TOnlyOneProgram::MutexName).held()) << "the new run is not refused";
}

TEST(SettingsDialog, AFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    Dialog dialog(kFile);
    dialog.use([&](TForm3& d) {
        std::filesystem::remove_all(dialog.app.folders.program() / "setting");
        dialog.app.loop.deliver([&] { d.Button3.click(); });  // as a click reaches it, errors going to the box
        EXPECT_FALSE(dialog.app.application.terminated());
        EXPECT_TRUE(d.shown());
    });
    ASSERT_EQ(dialog.app.windows.errorBoxes.size(), 1u);
    EXPECT_EQ(dialog.app.windows.errorBoxes[0].text,
              "Cannot create file " + dialog.app.folders.settingsFile().string() + ".");
    EXPECT_TRUE(dialog.app.windows.started.empty());
}

TEST(SettingsDialog, AfterAFailedLoadOkLeavesTheFileAsItWas)
{
    struct Case {
        const char* name;
        const char* missing;
    };
    for (const Case& c : {Case{"no help text", "Help.rtf"}, Case{"no settings file", "mfz.dat"}}) {
        SCOPED_TRACE(c.name);
        Dialog dialog(kFile);
        const auto missing = dialog.app.folders.program() / "setting" / c.missing;
        std::filesystem::remove(missing);
        const bool fileKept = std::filesystem::exists(dialog.app.folders.settingsFile());
        dialog.use([](TForm3& d) {
            EXPECT_EQ(d.Label12.caption(), "1111");
            EXPECT_EQ(d.Edit2.text(), "руб");
            EXPECT_EQ(chosenPace(d), 0);
            d.Button1.click();
        });
        ASSERT_EQ(dialog.app.windows.errorBoxes.size(), 1u);
        EXPECT_EQ(dialog.app.windows.errorBoxes[0].text, "Cannot open file " + missing.string() + ".");
        EXPECT_TRUE(dialog.app.application.terminated());
        if (fileKept)
            EXPECT_EQ(dialog.app.folders.readSettings(), kFile);
        else
            EXPECT_FALSE(std::filesystem::exists(dialog.app.folders.settingsFile()));
    }
}

TEST(SettingsDialog, TheHelpViewKeepsTheFilesOwnBytesAndAFailedLoadChangesNothing)
{
    Dialog dialog(kFile);
    const auto help = dialog.app.folders.program() / "setting" / "Help.rtf";
    std::ifstream file(help, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    dialog.use([&](TForm3& d) {
        // A view whose system control reads RTF itself is given exactly what the file holds.
        EXPECT_EQ(d.RichEdit1.source(), bytes);
        const platform::RichText shown = d.RichEdit1.document();
        EXPECT_THROW(d.RichEdit1.loadFromFile(help.string() + ".missing"), platform::Error);
        EXPECT_EQ(d.RichEdit1.source(), bytes);
        EXPECT_EQ(d.RichEdit1.document(), shown);
    });
}

TEST(SettingsDialog, TheAboutPageOpensItsAddressesAndFileWithTheDesktop)
{
    Dialog dialog(kFile);
    dialog.use([](TForm3& d) {
        d.SpeedButton3.click();
        d.SpeedButton2.click();
        d.SpeedButton5.click();
    });
    EXPECT_EQ(dialog.app.windows.opened,
              (std::vector<std::string>{TForm3::WebSite, TForm3::MailAddress,
                                        (dialog.app.folders.program() / "setting" / "number.txt").string()}));
    EXPECT_EQ(std::string(TForm3::MailAddress).rfind("mailto:", 0), 0u);
}

TEST(SettingsDialog, TheClockShowsTheTimeOfDayOnceASecond)
{
    // The seed, as a moment, ends in :56 in every time zone: only the environment's time shows :03.
    platform::LocalTime now{1, 2, 3};
    HeadlessOptions options{.format = {",", "."}, .seed = 20261216};
    options.localTime = [&now] { return now; };
    Dialog dialog(kFile, std::move(options));
    dialog.use([&](TForm3& d) {
        EXPECT_EQ(d.Label18.caption(), "");
        dialog.app.loop.runFor(1000);
        EXPECT_EQ(d.Label18.caption(), "01.02.03");
        now = {23, 59, 60};
        dialog.app.loop.runFor(1000);
        EXPECT_EQ(d.Label18.caption(), "23.59.60");
    });
}
