// The main screen: the lotto table, the shell that chooses the mode, and the rules by which input ends it.
#include "app/Unit1.h"

#include "app/only_one_program.h"
#include "app/pictures.h"
#include "core/application.h"
#include "engine/Unit2.h"
#include "windows/Unit3.h"
#include "windows/centred.h"

#include <array>
#include <cctype>
#include <cstdio>

using platform::Font;
using platform::Image;
using platform::Label;
using platform::Rect;

namespace {

// Builds the table from elements at fixed positions, most of them hidden at first, and wires their
// events to the form's methods. On activation the first command-line argument decides between
// starting the engine through Form2, ending at once, or opening a settings dialog. Keys and clicks
// end the program directly. Mouse movements instead pass through a small state machine: Edit1
// holds the count, Timer1 blocks counting for a while after each step, and Timer2 sets the count
// back.
constexpr int kDesignWidth = 810;
constexpr int kDesignHeight = 555;

Font comic(int pixelSize, platform::Color color)
{
    return {"Comic Sans MS", pixelSize, true, color};
}

Font times(int pixelSize, platform::Color color)
{
    return {"Times New Roman", pixelSize, true, color};
}

std::string twoDigits(int k)
{
    // Room for two digits, a spare and the terminator. The padding turns 7 into "07"; the callers
    // here pass 1 to 90.
    char text[4];
    std::snprintf(text, sizeof text, "%02d", k);
    return text;
}

std::string upperCase(std::string text)
{
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast through unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A hidden picture element that shows the picture it is given transparently, at the picture's size.
std::unique_ptr<Image> hiddenBarrel(platform::Form& form, std::string name, Rect bounds)
{
    auto image = std::make_unique<Image>(form, std::move(name), bounds);
    image->setTransparent(true);
    image->setAutoSize(true);
    image->hide();
    return image;
}

// Stretch and auto-size exclude each other: a stretched barrel scales its picture to the bounds
// given, any other takes the picture's own size. The picture itself is not set here.
void makeBarrel(Image& image, bool stretch)
{
    image.setTransparent(true);
    image.setStretch(stretch);
    image.setAutoSize(!stretch);
    image.hide();
}

// The board of 90: four rows of twenty, and the last ten centred in a fifth row.
Rect boardBarrelBounds(int k)
{
    if (k <= 80) {
        // Numbers start at 1 but columns and rows at 0, hence k - 1. For k = 45 the column is 4
        // and the row 2, giving left 232 and top 184.
        const int column = (k - 1) % 20, row = (k - 1) / 20;
        return {40 + 48 * column, 88 + 48 * row, 17, 17};
    }
    // The fifth row leaves five columns free on either side: 81 stands at 40 + 48 * 5 = 280 and 90
    // at 712.
    return {280 + 48 * (k - 81), 280, 17, 17};
}

// Ticket positions by column 0 to 8 and row 1 to 6.
constexpr std::array<int, 9> kChipX{260, 316, 372, 430, 490, 548, 604, 662, 722};
constexpr std::array<int, 9> kChipLabelX{282, 338, 394, 452, 512, 570, 626, 684, 744};
constexpr std::array<int, 9> kNumberX{280, 336, 392, 456, 512, 568, 624, 680, 744};
// The leading 0 in the row tables is a filler for row 0, so that rows 1 to 6 index them directly.
constexpr std::array<int, 7> kChipY{0, 344, 404, 462, 528, 588, 646};
constexpr std::array<int, 7> kChipLabelY{0, 366, 426, 486, 550, 610, 668};
constexpr std::array<int, 7> kNumberY{0, 362, 420, 476, 546, 602, 658};

int ticketNumberX(int r, int c)
{
    // Three cells leave the column's common position: rows 1 and 2 of column 3 use 448 instead of
    // 456, and row 5 of column 2 uses 400 instead of 392.
    if (c == 3 && (r == 1 || r == 2))
        return 448;
    if (r == 5 && c == 2)
        return 400;
    return kNumberX[c];
}

// Row comes before column, so 'I', 2, 5 gives "I2_5".
std::string cellName(char letter, int r, int c)
{
    return std::string(1, letter) + std::to_string(r) + "_" + std::to_string(c);
}

TForm1::Family<Label> makeTicketNumbers(platform::Form& form)
{
    TForm1::Family<Label> labels;
    // The order row by row, nine cells each, must match TForm1::cell: row 2, column 3 is the
    // element at (2 - 1) * 9 + 3 = 12. Swapping the loops would make I(r, c) return the wrong
    // label.
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c <= 8; ++c) {
            labels.push_back(std::make_unique<Label>(form, cellName('I', r, c), platform::Point{ticketNumberX(r, c), kNumberY[r]},
                                                     "0", times(21, platform::colors::black)));
            labels.back()->hide();
        }
    }
    return labels;
}

TForm1::Family<Image> makeBoardBarrels(platform::Form& form)
{
    TForm1::Family<Image> barrels;
    for (int k = 1; k <= 90; ++k)
        barrels.push_back(hiddenBarrel(form, "N" + std::to_string(k), boardBarrelBounds(k)));
    return barrels;
}

// Each chip label lies right over its chip, so both are made cell by cell.
TForm1::Family<Image> makeChips(platform::Form& form, TForm1::Family<Label>& chipNumbers)
{
    // Fills the caller's chipNumbers as well as its own result. That vector must already be
    // constructed, which holds because TForm1 declares chipNumbers before chips and members are
    // initialised in declaration order.
    TForm1::Family<Image> chips;
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c <= 8; ++c) {
            chips.push_back(hiddenBarrel(form, cellName('J', r, c), {kChipX[c], kChipY[r], 59, 60}));
            chipNumbers.push_back(std::make_unique<Label>(form, cellName('H', r, c), platform::Point{kChipLabelX[c], kChipLabelY[r]},
                                                          "17", comic(19, platform::colors::barrelBrown)));
            chipNumbers.back()->hide();
        }
    }
    return chips;
}

TForm1::Family<Label> makeBoardNumbers(platform::Form& form)
{
    TForm1::Family<Label> labels;
    for (int k = 1; k <= 90; ++k) {
        // The number is placed from its barrel's corner, so a change to the board's layout moves
        // both. For k = 1 the barrel is at 40, 88 and the label at 54, 101.
        const Rect barrel = boardBarrelBounds(k);
        labels.push_back(std::make_unique<Label>(form, "F" + std::to_string(k), platform::Point{barrel.left + 14, barrel.top + 13},
                                                 twoDigits(k), comic(15, platform::colors::barrelBrown)));
        labels.back()->hide();
    }
    return labels;
}

} // namespace

// Only the reference to forms is kept: while this constructor runs, Form2 to Form5 are still null,
// so nothing here may use them.
TForm1::TForm1(platform::Application& application, Forms& forms)
    : Form(application, "Form1"),
      Image3(*this, "Image3", {0, 0, kDesignWidth, kDesignHeight}),
      O5(*this, "O5", {632, 23, 41, 42}),
      O4(*this, "O4", {592, 19, 49, 50}),
      Image1(*this, "Image1", {256, 344, 524, 356}),
      ticketNumbers(makeTicketNumbers(*this)),
      Label2(*this, "Label2", {832, 616}, "Заработанно денег:", comic(12, platform::colors::lime)),
      Label3(*this, "Label3", {832, 584}, "Сыгранно игр:", comic(12, platform::colors::lime)),
      Label4(*this, "Label4", {832, 648}, "Потраченно денег:", comic(12, platform::colors::lime)),
      boardBarrels(makeBoardBarrels(*this)),
      chips(makeChips(*this, chipNumbers)),
      boardNumbers(makeBoardNumbers(*this)),
      O3(*this, "O3", {544, 15, 57, 58}),
      O2(*this, "O2", {488, 11, 65, 66}),
      O1(*this, "O1", {424, 8, 70, 74}),
      P1(*this, "P1", {451, 34}, "*", comic(19, platform::colors::barrelBrown)),
      P2(*this, "P2", {515, 34}, "*", comic(16, platform::colors::barrelBrown)),
      P3(*this, "P3", {566, 34}, "*", comic(15, platform::colors::barrelBrown)),
      P4(*this, "P4", {611, 35}, "*", comic(13, platform::colors::barrelBrown)),
      P5(*this, "P5", {647, 36}, "*", comic(12, platform::colors::barrelBrown)),
      Label5(*this, "Label5", {832, 544}, "Ход", comic(15, platform::colors::lime)),
      X0(*this, "X0", {456, 272, 70, 74}),
      X1(*this, "X1", {424, 272, 70, 74}),
      X11(*this, "X11", {496, 272, 70, 74}),
      X2(*this, "X2", {384, 272, 70, 74}),
      X22(*this, "X22", {456, 272, 70, 74}),
      X222(*this, "X222", {528, 272, 70, 74}),
      X(*this, "X", {0, 0, 89, 73}),
      Panel2(*this, "Panel2", {256, 344, 529, 361}, platform::colors::buttonFace),
      Image4(*this, "Image4", {4, 4, 521, 353}, &Panel2),
      Image5(*this, "Image5", {0, 0, 248, 100}, &Panel2),
      Image6(*this, "Image6", {136, 192, 127, 28}, &Panel2),
      Label6(*this, "Label6", {280, 184}, "0", times(32, platform::colors::orange), &Panel2),
      Timer1(application.loop(), 100, [this] { Timer1Timer(); }),
      Timer2(application.loop(), 3000, [this] { Timer2Timer(); }),
      forms_(forms)
{
    setCaption("Varnika");
    setBorderStyle(platform::BorderStyle::None);
    setClientRect(centredOnScreen(application.windows().screenSize(), kDesignWidth, kDesignHeight));

    Image3.setStretch(true);
    Image3.setAlignClient(true);
    Image3.setPicture(pictures::fur);
    Image1.setAutoSize(true);
    Image1.setPicture(pictures::ticket);
    // These four shrink from 65 by 66 for O2 to 41 by 42 for O5, so their pictures must scale; O1
    // is left at its picture's size.
    for (Image* barrel : {&O5, &O4, &O3, &O2})
        makeBarrel(*barrel, true);
    makeBarrel(O1, false);
    for (Label* label : {&P1, &P2, &P3, &P4, &P5})
        label->hide();
    for (Image* warning : {&X0, &X1, &X11, &X2, &X22, &X222})
        makeBarrel(*warning, false);
    X.setEnabled(false);
    Image4.setAlignClient(true);
    Image4.setPicture(pictures::panelCream);
    Image5.setAutoSize(true);
    Image5.setPicture(pictures::logo);
    Image6.setTransparent(true);
    Image6.setAutoSize(true);
    Image6.setPicture(pictures::drawCaption);

    OnActivate = [this] { FormActivate(); };
    OnKeyDown = [this](platform::Key key) { FormKeyDown(key); };
    OnKeyPress = [this](char32_t key) { FormKeyPress(key); };
    OnKeyUp = [this](platform::Key key) { FormKeyUp(key); };
    Image3.OnDblClick = [this] { Image3DblClick(); };
    X.OnClick = [this] { XClick(); };
    X.OnDblClick = [this] { XDblClick(); };
    X.OnContextPopup = [this] { XContextPopup(); };
    X.OnMouseMove = [this](platform::Point) { XMouseMove(); };

    // Throws ProcessExit when another instance forbids this one, which abandons the form's
    // construction. The result may be null, for a preview or a run beside the holder.
    instanceLock_ = TOnlyOneProgram(application).keepLock();
}

void TForm1::FormActivate()
{
    // Reads Form2, so activation must not come before Program has created it. Upper-casing lets
    // "/s" count as "/S".
    const bool screensaver = upperCase(application().paramStr(1)) == "/S";
    const bool engineNotStarted = forms_.Form2->Edit3 == "0";
    if (screensaver && engineNotStarted) {
        maximize();
        application().windows().confineCursor(*this, CursorClip);
        application().windows().hideCursor();
        // Set before the call, so that an activation arriving later no longer finds "0" and cannot
        // start the engine again; it goes on to Button2Click instead.
        forms_.Form2->Edit3 = "1";
        forms_.Form2->Button1Click();
        return;
    }
    Button2Click();
}

void TForm1::Button2Click()
{
    // At the design width of 810 the right edge lands at -190, so the table is out of the way
    // behind the dialog.
    setLeft(-1000);
    if (upperCase(application().paramStr(1)) == "/P") {
        application().terminate();
        return;
    }
    // A fresh TForm3 that lives only for this call, separate from the one in forms_.Form3.
    auto dialog = std::make_unique<TForm3>(application(), forms_);
    dialog->showModal();
}

// The key is not looked at, so none is exempt.
void TForm1::FormKeyDown(platform::Key)
{
    application().terminate();
}

void TForm1::FormKeyPress(char32_t)
{
    application().terminate();
}

// A release counts by itself, even if the press went to another window.
void TForm1::FormKeyUp(platform::Key)
{
    application().terminate();
}

void TForm1::Image3DblClick()
{
    application().terminate();
}

void TForm1::XClick()
{
    application().terminate();
}

void TForm1::XDblClick()
{
    application().terminate();
}

void TForm1::XContextPopup()
{
    application().terminate();
}

void TForm1::showWarning(bool one, bool two, bool three)
{
    // Each call sets all six barrels, so a new warning replaces the last and three false values
    // clear it. The groups of one, two and three are each centred on the same spot.
    X0.setVisible(one);
    X1.setVisible(two);
    X11.setVisible(two);
    X2.setVisible(three);
    X22.setVisible(three);
    X222.setVisible(three);
}

// The mouse ends the screensaver only after five counted movements, each at least one lockout after the one
// before, with no reset in between; the warning barrels show how close it is.
void TForm1::XMouseMove()
{
    // Counts are tested from the highest down, so a count just raised has already passed its own
    // test and one movement adds one step at most. Movement 1 is counted silently, 2, 3 and 4 show
    // one, two and three barrels, and 5 ends the program.
    if (Edit1 == "4" && Timer2.enabled() && !Timer1.enabled()) {
        application().terminate();
    }
    if (Edit1 == "3" && Timer2.enabled() && !Timer1.enabled()) {
        showWarning(false, false, true);
        Edit1 = "4";
        Timer1.setEnabled(true);
        Timer2.setEnabled(true);
    }
    if (Edit1 == "2" && Timer2.enabled() && !Timer1.enabled()) {
        showWarning(false, true, false);
        Edit1 = "3";
        Timer1.setEnabled(true);
        Timer2.setEnabled(true);
    }
    if (Edit1 == "1" && !Timer1.enabled()) {
        showWarning(true, false, false);
        Edit1 = "2";
        Timer1.setEnabled(true);
        Timer2.setEnabled(true);
    }
    if (Edit1 == "0" && !Timer1.enabled()) {
        Edit1 = "1";
        Timer1.setEnabled(true);
        Timer2.setEnabled(true);
    }
}

void TForm1::Timer1Timer()
{
    // Reopens the counting. Every step in XMouseMove requires Timer1 to be off, so without this
    // the first counted movement would block all later ones.
    Timer1.setEnabled(false);
}

void TForm1::Timer2Timer()
{
    // Count and barrels are cleared together, so the next movement starts again at the silent
    // first step.
    Edit1 = "0";
    showWarning(false, false, false);
}
