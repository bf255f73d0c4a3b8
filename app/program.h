// The program: the application object's title and its five forms, created in order, then the event loop.
#pragma once

#include "app/forms.h"

namespace platform {
class Application;
}

class Program {
public:
    // Titles the application and creates Form1 to Form5. A second instance ends inside Form1's
    // construction with platform::ProcessExit.
    explicit Program(platform::Application& application);

    Forms forms;
};

// Runs the program to its end and gives the process's exit code.
int runProgram(platform::Application& application);
