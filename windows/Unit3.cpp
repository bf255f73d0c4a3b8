// The settings dialog: pace, sound, ticket price, currency word, statistics and the About page.
#include "windows/Unit3.h"

#include "app/Unit1.h"
#include "app/pictures.h"
#include "core/application.h"
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/keys.h"
#include "core/os_path.h"
#include "core/utf8.h"
#include "engine/Unit2.h"
#include "store/settings_file.h"
#include "windows/centred.h"

using platform::Choice;
using platform::Font;
using store::SettingsLine;

namespace {

Font tahoma(int pixelSize, bool bold = false)
{
    return {"Tahoma", pixelSize, bold, platform::colors::black};
}

Font sansSerif(bool bold = false, platform::Color color = platform::colors::black)
{
    return {"MS Sans Serif", 11, bold, color};
}

Font comic()
{
    return {"Comic Sans MS", 11, true, platform::colors::black};
}

constexpr platform::Color navy{0, 0, 128};
constexpr platform::Color darkBlue{0, 0, 160};
constexpr platform::Color cream{255, 251, 240};

} // namespace

TForm3::TForm3(platform::Application& application, Forms& forms)
    : Form(application, "Form3"),
      PageControl1(*this, "PageControl1", {8, 8, 529, 289}),
      TabSheet1(*this, "TabSheet1", PageControl1, "Основные настройки"),
      Label1(*this, "Label1", {13, 36}, "Скорость игры:", tahoma(13, true), &TabSheet1),
      Label7(*this, "Label7", {13, 60}, "Пауза между появлением нового шара (влияет на продолжительность тиража)",
             tahoma(11), &TabSheet1),
      Panel1(*this, "Panel1", {120, 40, 241, 129}, platform::colors::buttonFace, &TabSheet1),
      RadioButton1(*this, "RadioButton1", Choice::Kind::RadioButton, {8, 8, 129, 17}, "Очень быстро", sansSerif(), &Panel1),
      RadioButton2(*this, "RadioButton2", Choice::Kind::RadioButton, {8, 32, 129, 17}, "Быстро", sansSerif(), &Panel1),
      RadioButton3(*this, "RadioButton3", Choice::Kind::RadioButton, {8, 56, 129, 17}, "Средняя", sansSerif(), &Panel1),
      RadioButton4(*this, "RadioButton4", Choice::Kind::RadioButton, {8, 80, 129, 17}, "Медленно", sansSerif(), &Panel1),
      RadioButton5(*this, "RadioButton5", Choice::Kind::RadioButton, {8, 104, 129, 17}, "Очень медленно", sansSerif(),
                   &Panel1),
      Label2(*this, "Label2", {173, 8}, "0.1 секунды", tahoma(11), &Panel1),
      Label3(*this, "Label3", {173, 32}, "0.5 секунды", tahoma(11), &Panel1),
      Label4(*this, "Label4", {173, 56}, "1.5 секунды", tahoma(11), &Panel1),
      Label5(*this, "Label5", {173, 80}, "2.5 секунды", tahoma(11), &Panel1),
      Label6(*this, "Label6", {173, 104}, "3.5 секунды", tahoma(11), &Panel1),
      Bevel1(*this, "Bevel1", {0, 176, 369, 2}, &TabSheet1),
      Bevel2(*this, "Bevel2", {368, 0, 2, 177}, &TabSheet1),
      Bevel3(*this, "Bevel3", {224, 176, 2, 89}, &TabSheet1),
      Label8(*this, "Label8", {5, 188}, "Звук", tahoma(13, true), &TabSheet1),
      CheckBox1(*this, "CheckBox1", Choice::Kind::CheckBox, {24, 216, 193, 17}, "Использовать звук", sansSerif(),
                &TabSheet1),
      Label9(*this, "Label9", {240, 184}, "Цена билета", sansSerif(), &TabSheet1),
      Edit1(*this, "Edit1", {240, 200, 65, 19}, "0", sansSerif(), &TabSheet1),
      UpDown1(*this, "UpDown1", {305, 200, 16, 19}, Edit1, 0, 30000, &TabSheet1),
      Label10(*this, "Label10", {240, 224}, "Обозначение денег", sansSerif(), &TabSheet1),
      Edit2(*this, "Edit2", {240, 240, 65, 19}, "руб", sansSerif(), &TabSheet1),
      Image5(*this, "Image5", {376, 24, 137, 57}, &TabSheet1),
      GroupBox1(*this, "GroupBox1", {376, 96, 145, 161}, "Статистика", sansSerif(false, navy), &TabSheet1),
      Label11(*this, "Label11", {32, 16}, "сыгранно игр", sansSerif(false, navy), &GroupBox1),
      Label12(*this, "Label12", {8, 32}, "1111", sansSerif(true, navy), &GroupBox1),
      Label13(*this, "Label13", {20, 48}, "заработанно денег", sansSerif(false, navy), &GroupBox1),
      Label14(*this, "Label14", {8, 64}, "1111", sansSerif(true, navy), &GroupBox1),
      Label15(*this, "Label15", {24, 80}, "потраченно денег", sansSerif(false, navy), &GroupBox1),
      Label16(*this, "Label16", {8, 96}, "1111", sansSerif(true, navy), &GroupBox1),
      SpeedButton1(*this, "SpeedButton1", {16, 132, 113, 21}, "Сбросить", comic(), &GroupBox1),
      TabSheet2(*this, "TabSheet2", PageControl1, "О программе"),
      Image1(*this, "Image1", {0, 0, 0, 0}, &TabSheet2),
      Image2(*this, "Image2", {8, 8, 165, 205}, &TabSheet2),
      Panel2(*this, "Panel2", {176, 8, 345, 25}, platform::colors::buttonFace, &TabSheet2),
      Label18(*this, "Label18", {197, 36}, "", tahoma(13, true), &TabSheet2),
      Label17(*this, "Label17", {197, 60}, MakerSlogan, tahoma(13, true), &TabSheet2),
      RichEdit1(*this, "RichEdit1", {224, 88, 281, 89}, cream, &TabSheet2),
      SpeedButton3(*this, "SpeedButton3", {296, 188, 209, 29}, "Официальный сайт", comic(), &TabSheet2),
      SpeedButton2(*this, "SpeedButton2", {296, 220, 209, 29}, "Написать письмо автору программы", comic(), &TabSheet2),
      SpeedButton5(*this, "SpeedButton5", {80, 220, 209, 29}, "Номер аськи", comic(), &TabSheet2),
      Button1(*this, "Button1", {24, 304, 89, 25}, "OK", sansSerif()),
      Button2(*this, "Button2", {120, 304, 89, 25}, "Отмена", sansSerif()),
      Button3(*this, "Button3", {248, 304, 89, 25}, "Применить", sansSerif()),
      Timer1(application.loop(), 1000, [this] { Timer1Timer(); }),
      forms_(forms)
{
    setCaption("Настройки заставки");
    setBorderStyle(platform::BorderStyle::Dialog);
    setColor(platform::colors::white);
    setClientRect(centredOnScreen(application.windows().screenSize(), 535, 333));

    Label7.setWordWrap({100, 101});
    Panel1.setBevels(platform::BevelStyle::Lowered, platform::BevelStyle::Raised);
    Edit1.setFlat(true);
    Edit2.setFlat(true);
    Image5.setStretch(true);
    Image5.setPicture(pictures::logo);
    Image1.setStretch(true);
    Image1.setAlignClient(true);
    Image1.setPicture(pictures::gradient);
    Image2.setAutoSize(true);
    // The emblem stands on the page's gradient without a square of its own.
    Image2.setTransparent(true);
    Image2.setPicture(pictures::emblem);
    Panel2.setBevels(platform::BevelStyle::Lowered, platform::BevelStyle::Raised);
    Panel2.setCaption(std::string("Автор проекта: ") + AuthorName, sansSerif(true, darkBlue));
    for (platform::Button* flat : {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton5})
        flat->setFlat(true);
    SpeedButton5.setGlyph(pictures::contactIcon);

    OnActivate = [this] { FormActivate(); };
    OnClose = [this] { FormClose(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2.OnClick = [this] { SpeedButton2Click(); };
    SpeedButton3.OnClick = [this] { SpeedButton3Click(); };
    SpeedButton5.OnClick = [this] { SpeedButton5Click(); };
    Edit1.OnKeyPress = [this](char32_t& key) { Edit1KeyPress(key); };
    Edit2.OnKeyPress = [this](char32_t& key) { Edit2KeyPress(key); };
}

Choice& TForm3::pace(int k)
{
    Choice* choices[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5};
    return *choices[k - 1];
}

const std::string& TForm3::paceText(int k) const
{
    const std::string* texts[] = {&E1, &E2, &E3, &E4, &E5};
    return *texts[k - 1];
}

void TForm3::FormActivate()
{
    TForm2& engine = *forms_.Form2;
    // The clock ticks only while the dialog is up; a dialog that is never shown costs nothing.
    Timer1.setEnabled(true);

    engine.Win = application().exeFolder();
    RichEdit1.loadFromFile(platform::joinPath(engine.Win, "setting/Help.rtf"));
    store::loadLines(application().files(), engine.Memo4, store::settingsPath(engine.Win));
    settingsRead_ = true;
    Edit2.setText(store::readLine(engine.Memo4, SettingsLine::Currency));
    Label12.setCaption(store::readLine(engine.Memo4, SettingsLine::GamesPlayed));
    Label14.setCaption(store::readLine(engine.Memo4, SettingsLine::MoneyEarned));
    Label16.setCaption(store::readLine(engine.Memo4, SettingsLine::MoneySpent));
    engine.Edit1 = store::readLine(engine.Memo4, SettingsLine::Pace);
    for (int k = 1; k <= 5; ++k) {
        if (engine.Edit1 == paceText(k))
            pace(k).setChecked(true);
    }
    engine.Edit1 = store::readLine(engine.Memo4, SettingsLine::Sound);
    CheckBox1.setChecked(engine.Edit1 == "1");
    Edit1.setText(store::readLine(engine.Memo4, SettingsLine::TicketPrice));
}

void TForm3::Button1Click()
{
    TForm2& engine = *forms_.Form2;
    // A dialog that could not read the file shows placeholders, not the player's data: it writes nothing.
    if (!settingsRead_) {
        application().terminate();
        return;
    }
    store::replaceLine(engine.Memo4, SettingsLine::GamesPlayed, Label12.caption());
    store::replaceLine(engine.Memo4, SettingsLine::MoneyEarned, Label14.caption());
    store::replaceLine(engine.Memo4, SettingsLine::MoneySpent, Label16.caption());
    // No choice made keeps the stored pace, whatever it is.
    engine.Edit1 = store::readLine(engine.Memo4, SettingsLine::Pace);
    for (int k = 1; k <= 5; ++k) {
        if (pace(k).checked())
            engine.Edit1 = paceText(k);
    }
    store::replaceLine(engine.Memo4, SettingsLine::Pace, engine.Edit1);
    engine.Edit1 = CheckBox1.checked() ? "1" : "0";
    store::replaceLine(engine.Memo4, SettingsLine::Sound, engine.Edit1);
    store::replaceLine(engine.Memo4, SettingsLine::Currency, Edit2.text());
    store::replaceLine(engine.Memo4, SettingsLine::TicketPrice, Edit1.text());
    store::saveLines(application().files(), engine.Memo4, store::settingsPath(engine.Win));
    application().terminate();
}

void TForm3::Button2Click()
{
    application().terminate();
}

void TForm3::Button3Click()
{
    Button1Click();
    // The new run must not meet this one's instance lock while this one ends.
    forms_.Form1->releaseInstanceLock();
    application().windows().startProgram(platform::fromOsPath(application().exeName()));
}

void TForm3::FormClose()
{
    application().terminate();
}

void TForm3::SpeedButton1Click()
{
    const auto answer = application().messageBox("Вы уверены что хотите сбросить данные статистики?", "Внимание",
                                                 platform::MessageButtons::OkCancel);
    if (answer != platform::MessageResult::Ok)
        return;
    Label12.setCaption("0");
    Label14.setCaption("0");
    Label16.setCaption("0");
}

void TForm3::SpeedButton2Click()
{
    application().windows().openWithDesktop(MailAddress);
}

void TForm3::SpeedButton3Click()
{
    application().windows().openWithDesktop(WebSite);
}

void TForm3::SpeedButton5Click()
{
    application().windows().openWithDesktop(platform::joinPath(forms_.Form2->Win, "setting/number.txt"));
}

void TForm3::Edit1KeyPress(char32_t& key)
{
    if (key == platform::backspaceCharacter)
        return;
    if (key >= U'0' && key <= U'9') {
        // A digit that would take the price past the largest number there is would leave a field that reads
        // as no number: it is dropped.
        const platform::FormatSettings& format = application().format();
        const std::string typed = Edit1.text() + static_cast<char>(key);
        if (!platform::parseNumber(typed, format) && platform::parseNumber(Edit1.text(), format))
            key = 0;
        return;
    }
    if (key == U'.' || key == U',') {
        // The field may hold a price saved in another locale ("12.5" where the comma is the separator): it
        // reads as a number, and stays one only while it holds a single separator of either form.
        const platform::FormatSettings& format = application().format();
        key = platform::holdsDecimalSeparator(Edit1.text(), format) ? 0
                                                                    : platform::firstCharacter(format.decimalSeparator);
        // A separator alone is no number: a fraction typed first starts from a zero.
        if (key != 0 && Edit1.text().empty())
            Edit1.setText("0");
        return;
    }
    key = 0;
}

// The currency word goes into a file of Windows-1251 text: a character that the code page cannot hold would be
// saved as "?", so it never enters the field, typed or pasted.
void TForm3::Edit2KeyPress(char32_t& key)
{
    if (key != platform::backspaceCharacter && !platform::cp1251::encodable(key))
        key = 0;
}

void TForm3::Timer1Timer()
{
    const platform::LocalTime local = application().localTimeNow();
    const std::string& separator = application().format().timeSeparator;
    char part[3][4];
    std::snprintf(part[0], sizeof part[0], "%02d", local.hour);
    std::snprintf(part[1], sizeof part[1], "%02d", local.minute);
    std::snprintf(part[2], sizeof part[2], "%02d", local.second);
    Label18.setCaption(std::string(part[0]) + separator + part[1] + separator + part[2]);
}
