// The lotto engine: a form that is never shown, whose named cells hold the whole state of the game.
#pragma once

#include "app/forms.h"
#include "app/pictures.h"
#include "core/audio.h"
#include "core/geometry.h"
#include "core/lines.h"
#include "core/random.h"
#include "core/text_number.h"
#include "core/timer.h"

#include <memory>
#include <string>

namespace platform {
class Application;
}

class TForm2 {
public:
    TForm2(platform::Application& application, Forms& forms);

    // Text cells.
    std::string Edit1 = "Edit1";    // the working number
    std::string Edit2 = "Edit2";    // the line moved by a shuffle step
    std::string Edit3 = "0";        // start-up guard: "1" once the engine runs
    std::string Edit4 = "91";       // shuffle countdown
    std::string Edit5 = "0";        // flag of the current step
    std::string Edit6 = "0";        // move counter
    std::string Edit7 = "Edit7";    // the sound file to play
    std::string Edit8 = "1";        // sound switch
    std::string Edit9 = "0";        // cover count
    std::string Edit11 = "Edit11";  // copy of the move for the end test
    std::string Edit12 = "Edit12";  // draw number
    std::string U0 = "0";           // ticket row receiving the next number
    std::string U00 = "U00";        // tens digit of the current number
    std::string UU = "0";           // numbers placed on the ticket
    std::string E = "E";            // currency suffix
    std::string E1 = "E1";          // games played
    std::string E2 = "E2";          // money earned
    std::string E3 = "E3";          // money spent
    std::string E4 = "E4";          // ticket price
    std::string Win = "Win";        // the program folder

    // Lists of lines.
    platform::Lines Memo1;  // the pool of a running shuffle
    platform::Lines Memo2;  // the order list
    platform::Lines Memo3;  // all barrels in ascending order, never changed
    platform::Lines Memo4;  // the settings and statistics file

    // Barrel pictures in three sizes, copied onto the main screen at start-up.
    platform::Picture Image4 = pictures::smallBarrel;
    platform::Picture QQQQQ = pictures::chipBarrel;
    platform::Picture VVVVV = pictures::largeBarrel;

    // The hit sound and the miss sound.
    std::unique_ptr<platform::MediaPlayer> MediaPlayer1;
    std::unique_ptr<platform::MediaPlayer> MediaPlayer2;

    platform::Timer Timer1;  // ticket shuffle
    platform::Timer Timer2;  // draw shuffle
    platform::Timer Timer3;  // one move per event

    // The generator of the shuffles, seeded by the start-up.
    platform::Random random;

    void Button1Click();  // engine start-up
    void Timer1Timer();   // one step of the ticket shuffle
    void Timer2Timer();   // one step of the draw shuffle
    void Button2Click();  // ticket filling: the next number, the next row
    void Button3Click();  // ticket filling: places the current number
    void Button4Click();  // ticket filling: puts a number back and takes the next
    void Button5Click();  // start of a game
    void Timer3Timer();   // one move, and the end of the game
    void Button6Click();  // covers the drawn barrel on the ticket
    void Button7Click();  // the move label and the strip of the last five
    void Button8Click();  // the mark on the board
    void Button9Click();  // the hit sound
    void Button10Click(); // the reset between games
    void Button11Click(); // the miss sound

    // The numbers of the engine's cells, as every form reads them.
    const platform::TextNumbers& numbers() const { return numbers_; }

private:
    void playSound(platform::MediaPlayer& player);
    // Shows the window of the game's end; tells how the game ended, for the run's report.
    std::string showResult();
    // One line on standard output as the first game starts: where the run plays from and keeps its statistics,
    // and how long a game lasts at its pace.
    void reportStart(unsigned pace) const;
    // One line on standard output for each finished game: how it ended and the totals.
    void reportGame(const std::string& outcome) const;
    // All ninety barrels back in the pool, an empty order list and the countdown at its start.
    void preparePool();
    // Moves one random barrel from the pool to the order list; tells whether the order is complete.
    bool shuffleStep();
    std::string currency(const std::string& amount) const { return amount + E; }

    platform::Application& application_;
    Forms& forms_;
    platform::TextNumbers numbers_;
};
