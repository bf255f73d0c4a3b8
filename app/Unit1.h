// The main screen: the lotto table, the shell that chooses the mode, and the rules by which input ends it.
#pragma once

#include "app/forms.h"
#include "core/element.h"
#include "core/form.h"
#include "core/instance_lock.h"
#include "core/timer.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Application;
}

class TForm1 : public platform::Form {
public:
    TForm1(platform::Application& application, Forms& forms);

    template <class T>
    using Family = std::vector<std::unique_ptr<T>>;

    // The families: board barrels and numbers 1 to 90, ticket cells by row 1 to 6 and column 0 to 8.
    platform::Image& N(int k) { return *boardBarrels[k - 1]; }
    platform::Label& F(int k) { return *boardNumbers[k - 1]; }
    platform::Label& I(int r, int c) { return *ticketNumbers[cell(r, c)]; }
    platform::Image& J(int r, int c) { return *chips[cell(r, c)]; }
    platform::Label& H(int r, int c) { return *chipNumbers[cell(r, c)]; }

    // Elements, bottom to top; the families take their places in this order too.
    platform::Image Image3;   // the background, following the window's size
    platform::Image O5;
    platform::Image O4;
    platform::Image Image1;   // the ticket
    Family<platform::Label> ticketNumbers;  // I
    platform::Label Label2;   // money earned
    platform::Label Label3;   // games played
    platform::Label Label4;   // money spent
    Family<platform::Image> boardBarrels;   // N
    Family<platform::Label> chipNumbers;    // H, made together with the chips, each right after its J
    Family<platform::Image> chips;          // J
    Family<platform::Label> boardNumbers;   // F
    platform::Image O3;
    platform::Image O2;
    platform::Image O1;
    platform::Label P1;
    platform::Label P2;
    platform::Label P3;
    platform::Label P4;
    platform::Label P5;
    platform::Label Label5;   // the move
    platform::Image X0;       // the movement warning, one barrel
    platform::Image X1;       // two barrels
    platform::Image X11;
    platform::Image X2;       // three barrels
    platform::Image X22;
    platform::Image X222;
    platform::Image X;        // the input catcher at the top left corner, where the cursor is confined
    platform::Panel Panel2;   // the draw-number panel over the ticket
    platform::Image Image4;
    platform::Image Image5;
    platform::Image Image6;
    platform::Label Label6;   // the draw number

    // The count of the mouse exit ("0" to "4"), its lockout and its reset clock.
    std::string Edit1 = "0";
    platform::Timer Timer1;
    platform::Timer Timer2;

    void FormActivate();
    void Button2Click();

    void FormKeyDown(platform::Key key);
    void FormKeyPress(char32_t key);
    void FormKeyUp(platform::Key key);
    void Image3DblClick();
    void XClick();
    void XDblClick();
    void XContextPopup();
    void XMouseMove();
    void Timer1Timer();
    void Timer2Timer();

    // Lets a new run of the program start while this one ends.
    void releaseInstanceLock() { instanceLock_.reset(); }

    // Where the hidden cursor is kept in screensaver mode, in screen coordinates.
    static constexpr platform::Rect CursorClip{10, 10, 10, 10};

private:
    static std::size_t cell(int r, int c) { return static_cast<std::size_t>((r - 1) * 9 + c); }
    void showWarning(bool one, bool two, bool three);

    Forms& forms_;
    std::unique_ptr<platform::InstanceLock> instanceLock_;
};
