// The lotto engine: a form that is never shown, whose named cells hold the whole state of the game.
#include "engine/Unit2.h"

#include "app/Unit1.h"
#include "core/application.h"
#include "core/errors.h"
#include "core/os_path.h"
#include "store/settings_file.h"
#include "windows/Unit4.h"
#include "windows/result_frame.h"
#include "windows/Unit5.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

using store::SettingsLine;

namespace {

// "01" to "90": the barrels as the lists hold them.
platform::Lines allBarrels()
{
    platform::Lines lines;
    for (int k = 1; k <= 90; ++k) {
        char text[4];
        std::snprintf(text, sizeof text, "%02d", k);
        lines.add(text);
    }
    return lines;
}

// The whole number from..to that a text is the plain decimal text of (no sign, no leading zero), or 0.
// Comparing such a text with the decimal text of each number in turn comes down to this.
int plainNumber(const std::string& text, int from, int to)
{
    if (text.empty() || text.size() > 2 || (text.size() > 1 && text[0] == '0'))
        return from - 1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return from - 1;
        value = value * 10 + (c - '0');
    }
    return value >= from && value <= to ? value : from - 1;
}

// A timer interval from a number: a whole count of milliseconds, rounded half to even.
unsigned intervalOf(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= 0 && rounded <= std::numeric_limits<unsigned>::max()))
        throw platform::Error("Overflow while converting variant of type (Double) into type (LongWord)");
    return static_cast<unsigned>(rounded);
}

} // namespace

TForm2::TForm2(platform::Application& application, Forms& forms)
    : Memo1(allBarrels()),
      Memo3(allBarrels()),
      MediaPlayer1(application.audio().makePlayer()),
      MediaPlayer2(application.audio().makePlayer()),
      Timer1(application.loop(), 1, [this] { Timer1Timer(); }),
      Timer2(application.loop(), 1, [this] { Timer2Timer(); }),
      Timer3(application.loop(), 100, [this] { Timer3Timer(); }),
      application_(application),
      forms_(forms),
      numbers_(application.format())
{
}

void TForm2::Button1Click()
{
    TForm1& screen = *forms_.Form1;

    Win = application_.exeFolder();
    Memo4.clear();
    store::loadLines(application_.files(), Memo4, store::settingsPath(Win));

    E = store::readLine(Memo4, SettingsLine::Currency);
    E = " " + E;
    E1 = store::readLine(Memo4, SettingsLine::GamesPlayed);
    screen.Label3.setCaption("Сыгранно игр: " + E1);
    E2 = store::readLine(Memo4, SettingsLine::MoneyEarned);
    screen.Label2.setCaption("Заработанно денег: " + currency(E2));
    E3 = store::readLine(Memo4, SettingsLine::MoneySpent);
    screen.Label4.setCaption("Потраченно денег: " + currency(E3));
    Edit1 = store::readLine(Memo4, SettingsLine::Pace);
    Timer3.setInterval(intervalOf(numbers_.value(Edit1)));
    reportStart(Timer3.interval());
    Edit8 = store::readLine(Memo4, SettingsLine::Sound);
    E4 = store::readLine(Memo4, SettingsLine::TicketPrice);

    screen.Panel2.show();
    Edit12 = numbers_.plus(E1, 1);
    screen.Label6.setCaption(Edit12);

    for (int k = 1; k <= 90; ++k)
        screen.N(k).setPicture(Image4);
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c <= 8; ++c)
            screen.J(r, c).setPicture(QQQQQ);
    }
    for (platform::Image* barrel : {&screen.O1, &screen.O2, &screen.O3, &screen.O4, &screen.O5, &screen.X0,
                                    &screen.X1, &screen.X11, &screen.X2, &screen.X22, &screen.X222})
        barrel->setPicture(VVVVV);

    Memo2.clear();
    Edit1 = "0";
    random.setSeed(static_cast<std::uint64_t>(application_.secondsNow()));
    Timer1.setEnabled(true);
}

void TForm2::preparePool()
{
    Memo1 = Memo3; // the same ninety lines as going through Memo3's text, without the text
    Memo2.clear();
    Edit1 = "0";
    Edit4 = "91";
}

bool TForm2::shuffleStep()
{
    Edit4 = numbers_.minus(Edit4, 1);
    const auto poolSize = static_cast<std::uint32_t>(numbers_.value(Edit4));
    Edit1 = numbers_.text(random.random(poolSize));
    const auto index = static_cast<std::size_t>(numbers_.value(Edit1));
    Edit2 = Memo1.line(index);
    Memo1.remove(index);
    Memo2.add(Edit2);
    return Memo2.count() == 90;
}

void TForm2::Timer1Timer()
{
    Timer1.setEnabled(false);
    if (shuffleStep())
        Button2Click();
    else
        Timer1.setEnabled(true);
}

void TForm2::Timer2Timer()
{
    Timer2.setEnabled(false);
    if (shuffleStep())
        Timer3.setEnabled(true);
    else
        Timer2.setEnabled(true);
}

void TForm2::Button2Click()
{
    if (U0 == "6")
        U0 = "0";
    Edit1 = Memo2.line(0);
    Memo2.remove(0);
    U0 = numbers_.plus(U0, 1);
    U00 = Edit1.substr(0, 1);
    if (UU == "30") {
        forms_.Form1->Panel2.hide();
        Button5Click();
        return;
    }
    Button3Click();
}

void TForm2::Button3Click()
{
    TForm1& screen = *forms_.Form1;
    Edit5 = "0";
    Edit1 = numbers_.minus(Edit1, 0);
    // The one cell whose row and column texts equal U0 and U00, if it is free.
    const int r = plainNumber(U0, 1, 6), c = plainNumber(U00, 0, 8);
    if (r >= 1 && c >= 0 && !screen.I(r, c).visible()) {
        platform::Label& cell = screen.I(r, c);
        cell.show();
        cell.setCaption(Edit1);
        Edit5 = "1";
    }
    if (Edit5 == "1") {
        UU = numbers_.plus(UU, 1);
        Button2Click();
    } else {
        Button4Click();
    }
}

void TForm2::Button4Click()
{
    if (Edit5 != "0")
        return;
    char twoDigits[8];
    std::snprintf(twoDigits, sizeof twoDigits, "%02d", static_cast<int>(numbers_.value(Edit1)));
    Memo2.add(twoDigits);
    Edit1 = Memo2.line(0);
    Memo2.remove(0);
    U00 = Edit1.substr(0, 1);
    Button3Click();
}

void TForm2::Button5Click()
{
    TForm1& screen = *forms_.Form1;
    E3 = numbers_.sum(E3, E4);
    screen.Label4.setCaption("Потраченно денег: " + currency(E3));
    preparePool();
    Edit6 = "0";
    Edit9 = "0";
    Edit11 = "0";
    screen.X.setEnabled(true);
    Timer2.setEnabled(true);
}

void TForm2::Timer3Timer()
{
    Timer3.setEnabled(false);
    Edit1 = Memo2.line(0);
    Memo2.remove(0);
    Edit1 = numbers_.minus(Edit1, 0);
    Edit6 = numbers_.plus(Edit6, 1);
    Edit11 = Edit6;
    Button8Click();
    Button7Click();
    Button6Click();
    if (Edit9 != "30" && Edit11 != "87") {
        Timer3.setEnabled(true);
        return;
    }
    Timer3.setEnabled(false);
    const std::string outcome = showResult();

    TForm1& screen = *forms_.Form1;
    E1 = numbers_.plus(E1, 1);
    screen.Label3.setCaption("Сыгранно игр: " + E1);
    screen.Label2.setCaption("Заработанно денег: " + currency(E2));
    reportGame(outcome);
    store::replaceLine(Memo4, SettingsLine::GamesPlayed, E1);
    store::replaceLine(Memo4, SettingsLine::MoneyEarned, E2);
    store::replaceLine(Memo4, SettingsLine::MoneySpent, E3);
    store::saveLines(application_.files(), Memo4, store::settingsPath(Win));
}

// The window of the game's end, shown modally; 2500 ms later it runs the reset and closes itself.
std::string TForm2::showResult()
{
    if (Edit9 == "30") {
        const std::string move = Edit6;
        auto window = std::make_unique<TForm4>(application_, forms_);
        window->showModal();
        return "выигрыш на " + move + " ходу, " + currency(window->Edit1);
    }
    auto window = std::make_unique<TForm5>(application_, forms_);
    window->showModal();
    return "проигрыш";
}

// Someone who started the screensaver from a shell, perhaps with no screen to watch it on, learns what plays and
// where its statistics go; and, since the first game's line comes only as that game ends, when to expect it.
void TForm2::reportStart(unsigned pace) const
{
    // A game ends at its 87th move at the latest, and no ticket is full sooner but by a rare chance; then the
    // result window stands between it and the next.
    const unsigned long long gameMs = 87ULL * pace + ResultFrame::kShownMilliseconds;
    const unsigned long long seconds = (gameMs + 500) / 1000;
    const std::string game = seconds >= 60 ? std::to_string(seconds / 60) + " мин " + std::to_string(seconds % 60) + " с"
                                           : std::to_string(seconds) + " с";
    const std::optional<std::string> statistics = application_.files().keptAt(store::settingsPath(Win));
    application_.printLine("Заставка: папка программы " + Win + ", статистика "
                           + (statistics ? "в " + *statistics : std::string("не сохраняется")) + ", бочонок каждые "
                           + std::to_string(pace) + " мс, игра около " + game
                           + "; строка о каждом тираже выходит по его окончании.");
}

void TForm2::reportGame(const std::string& outcome) const
{
    application_.printLine("Тираж " + E1 + ": " + outcome + ". Сыгранно игр: " + E1 + ", заработанно денег: "
                           + currency(E2) + ", потраченно денег: " + currency(E3));
}

void TForm2::Button6Click()
{
    TForm1& screen = *forms_.Form1;
    Edit5 = "0";
    // Ticket filling puts a number only in the column of its tens digit, so a drawn barrel can stand in
    // that column alone; a text that is no plain barrel number is looked for everywhere.
    const int n = plainNumber(Edit1, 1, 90);
    const int firstColumn = n >= 1 ? n / 10 : 0, lastColumn = n >= 1 ? n / 10 : 8;
    for (int r = 1; r <= 6; ++r) {
        for (int c = firstColumn; c <= std::min(lastColumn, 8); ++c) {
            if (!platform::sameText(screen.I(r, c).caption(), Edit1))
                continue;
            screen.J(r, c).show();
            screen.H(r, c).setCaption(c == 0 ? "0" + Edit1 : Edit1);
            screen.H(r, c).show();
            Edit5 = "1";
        }
    }
    if (Edit5 == "1") {
        Edit7 = "02.wav";
        Button9Click();
        Edit9 = numbers_.plus(Edit9, 1);
        return;
    }
    Edit7 = "01.wav";
    Button11Click();
}

void TForm2::Button7Click()
{
    TForm1& screen = *forms_.Form1;
    screen.Label5.setCaption("Ход: " + Edit6);
    screen.P5.setCaption(screen.P4.caption());
    screen.P4.setCaption(screen.P3.caption());
    screen.P3.setCaption(screen.P2.caption());
    screen.P2.setCaption(screen.P1.caption());
    screen.P1.setCaption(Edit1);
    const std::pair<platform::Image*, platform::Label*> strip[] = {
        {&screen.O1, &screen.P1}, {&screen.O2, &screen.P2}, {&screen.O3, &screen.P3},
        {&screen.O4, &screen.P4}, {&screen.O5, &screen.P5}};
    for (auto [barrel, label] : strip) {
        if (!platform::sameText(label->caption(), "*")) {
            barrel->show();
            label->show();
        }
    }
}

void TForm2::Button8Click()
{
    TForm1& screen = *forms_.Form1;
    // The board number whose decimal text Edit1 is, if any.
    if (const int n = plainNumber(Edit1, 1, 90); n >= 1) {
        screen.N(n).show();
        screen.F(n).show();
    }
}

void TForm2::playSound(platform::MediaPlayer& player)
{
    if (Edit8 != "1")
        return;
    player.open(platform::joinPath(Win, "Models/" + Edit7));
    player.play();
}

void TForm2::Button9Click()
{
    playSound(*MediaPlayer1);
}

void TForm2::Button11Click()
{
    playSound(*MediaPlayer2);
}

void TForm2::Button10Click()
{
    TForm1& screen = *forms_.Form1;
    screen.Panel2.show();
    Edit12 = numbers_.plus(Edit12, 1);
    screen.Label6.setCaption(Edit12);
    for (int n = 1; n <= 90; ++n) {
        screen.N(n).hide();
        screen.F(n).hide();
    }
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c <= 8; ++c) {
            screen.J(r, c).hide();
            screen.H(r, c).hide();
        }
    }
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c <= 8; ++c)
            screen.I(r, c).hide();
    }
    for (platform::Image* barrel : {&screen.O1, &screen.O2, &screen.O3, &screen.O4, &screen.O5})
        barrel->hide();
    for (platform::Label* label : {&screen.P1, &screen.P2, &screen.P3, &screen.P4, &screen.P5})
        label->hide();
    for (platform::Label* label : {&screen.P1, &screen.P2, &screen.P3, &screen.P4, &screen.P5})
        label->setCaption("*");
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c <= 8; ++c)
            screen.I(r, c).setCaption("0");
    }
    preparePool();
    Edit5 = "0";
    U0 = "0";
    UU = "0";
    Edit6 = "0";
    Edit9 = "0";
    Timer1.setEnabled(true);
}
