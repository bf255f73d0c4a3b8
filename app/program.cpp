// The program: the application object's title and its five forms, created in order, then the event loop.
#include "app/program.h"

#include "app/Unit1.h"
#include "core/application.h"
#include "core/errors.h"
#include "engine/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

// Creates the forms in sequence, handing each the same Forms record, in which the pointers to
// later forms are still null. runProgram then runs the event loop and turns exceptions into an
// ending.
Program::Program(platform::Application& application)
{
    application.setTitle("Varnika");
    forms.Form1 = &application.createForm<TForm1>(application, forms);
    forms.Form2 = &application.createForm<TForm2>(application, forms);
    forms.Form3 = &application.createForm<TForm3>(application, forms);
    forms.Form4 = &application.createForm<TForm4>(application, forms);
    forms.Form5 = &application.createForm<TForm5>(application, forms);
}

int runProgram(platform::Application& application)
{
    try {
        Program program(application);
        application.run();
    } catch (const platform::ProcessExit& exit) {
        // Reached from a form's construction as well as from the loop.
        return exit.code;
    } catch (...) {
        // Other exceptions are shown, and the exit code is still 0.
        application.showException(std::current_exception());
    }
    return 0;
}
