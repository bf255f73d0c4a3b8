// The loss window: the three barrels never drawn, for 2500 ms between two games.
#pragma once

#include "app/forms.h"
#include "core/form.h"
#include "core/timer.h"

namespace platform {
class Application;
}

class TForm5 : public platform::Form {
public:
    TForm5(platform::Application& application, Forms& forms);

    platform::Timer Timer1;  // closes the window and runs the reset

private:
    void Timer1Timer() {}

    Forms& forms_;
};
