// The settings dialog: pace, sound, ticket price, currency word, statistics and the About page.
#pragma once

#include "app/forms.h"
#include "core/form.h"

namespace platform {
class Application;
}

class TForm3 : public platform::Form {
public:
    TForm3(platform::Application& application, Forms& forms);

    // Every way out of the dialog ends the program.
    void FormClose();

private:
    Forms& forms_;
};
