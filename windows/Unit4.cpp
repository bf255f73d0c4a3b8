// The win window: the move of the win and the prize, for 2500 ms between two games.
#include "windows/Unit4.h"

#include "engine/Unit2.h"

TForm4::TForm4(platform::Application& application, Forms& forms)
    : ResultFrame(application, "Form4", forms),
      Label1(*this, "Label1", {142, 124}, "БИЛЕТ ВЫИГРАЛ", tahoma(24), &Panel1),
      Label3(*this, "Label3", {6, 188}, "выигрыш состоялся на: ", tahoma(16), &Panel1),
      Label2(*this, "Label2", {6, 212}, "сумма выигрыша: ", tahoma(16), &Panel1)
{
}

void TForm4::FormActivate()
{
    TForm2& engine = *forms_.Form2;
    const platform::TextNumbers& numbers = engine.numbers();
    try {
        Label3.setCaption(Label3.caption() + engine.Edit6 + " ходу");
        Edit1 = numbers.difference(Edit2, engine.Edit6);
        Edit1 = numbers.product(Edit1, engine.E4);
        Label2.setCaption(Label2.caption() + Edit1 + engine.E);
        engine.E2 = numbers.sum(engine.E2, Edit1);
    } catch (...) {
        // A prize that cannot be credited is shown in the error box, but the window still closes and the
        // games go on: a screensaver must not freeze with a window up.
        Timer1.setEnabled(true);
        throw;
    }
    Timer1.setEnabled(true);
}
