// The settings dialog: pace, sound, ticket price, currency word, statistics and the About page.
#pragma once

#include "app/forms.h"
#include "core/controls.h"
#include "core/element.h"
#include "core/form.h"
#include "core/timer.h"

#include <string>

namespace platform {
class Application;
}

class TForm3 : public platform::Form {
public:
    TForm3(platform::Application& application, Forms& forms);

    // The maker and the author, as the About page names them.
    static constexpr const char* AuthorName = "Андрей Бочкарёв";
    static constexpr const char* MakerSlogan = "Студия «Бочонок» — играем с душой!";
    static constexpr const char* WebSite = "https://bochonok.example.org/";
    static constexpr const char* MailAddress = "mailto:author@bochonok.example.org";

    platform::PageControl PageControl1;
    // The first page.
    platform::TabSheet TabSheet1;
    platform::Label Label1;
    platform::Label Label7;
    platform::Panel Panel1;
    platform::Choice RadioButton1;
    platform::Choice RadioButton2;
    platform::Choice RadioButton3;
    platform::Choice RadioButton4;
    platform::Choice RadioButton5;
    platform::Label Label2;
    platform::Label Label3;
    platform::Label Label4;
    platform::Label Label5;
    platform::Label Label6;
    platform::Bevel Bevel1;
    platform::Bevel Bevel2;
    platform::Bevel Bevel3;
    platform::Label Label8;
    platform::Choice CheckBox1;
    platform::Label Label9;
    platform::Edit Edit1;     // the ticket price
    platform::UpDown UpDown1;
    platform::Label Label10;
    platform::Edit Edit2;     // the currency word
    platform::Image Image5;
    platform::GroupBox GroupBox1;
    platform::Label Label11;
    platform::Label Label12;  // games played
    platform::Label Label13;
    platform::Label Label14;  // money earned
    platform::Label Label15;
    platform::Label Label16;  // money spent
    platform::Button SpeedButton1;
    // The About page.
    platform::TabSheet TabSheet2;
    platform::Image Image1;
    platform::Image Image2;
    platform::Panel Panel2;
    platform::Label Label18;  // the clock
    platform::Label Label17;
    platform::RichEdit RichEdit1;
    platform::Button SpeedButton3;
    platform::Button SpeedButton2;
    platform::Button SpeedButton5;
    // Directly on the window.
    platform::Button Button1;
    platform::Button Button2;
    platform::Button Button3;

    // The stored texts of the five pace choices.
    std::string E1 = "1";
    std::string E2 = "500";
    std::string E3 = "1500";
    std::string E4 = "2500";
    std::string E5 = "3500";

    platform::Timer Timer1;

    void FormActivate();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton5Click();
    void Edit1KeyPress(char32_t& key);
    void Edit2KeyPress(char32_t& key);
    void Timer1Timer();

private:
    platform::Choice& pace(int k);
    const std::string& paceText(int k) const;

    Forms& forms_;
    bool settingsRead_ = false;
};
