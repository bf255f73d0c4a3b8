// The win window: the move of the win and the prize, for 2500 ms between two games.
#include "windows/Unit4.h"

TForm4::TForm4(platform::Application& application, Forms& forms)
    : ResultFrame(application, "Form4", forms),
      Label1(*this, "Label1", {142, 124}, "БИЛЕТ ВЫИГРАЛ", tahoma(24), &Panel1),
      Label3(*this, "Label3", {6, 188}, "выигрыш состоялся на: ", tahoma(16), &Panel1),
      Label2(*this, "Label2", {6, 212}, "сумма выигрыша: ", tahoma(16), &Panel1)
{
}
