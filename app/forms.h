// The program's five forms under their names, as the application object created them.
#pragma once

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

struct Forms {
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TForm5* Form5 = nullptr;
};
