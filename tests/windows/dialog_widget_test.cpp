// The settings dialog on real widgets: typing, pasting, the arrow keys and the choices reach the models.
#include "app/program.h"
#include "qt/dialog_widget.h"
#include "qt/fonts.h"
#include "qt/qt_painter.h"
#include "qt/table_screen.h"
#include "windows/Unit3.h"

#include "support/headless_program.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

class DialogWidgets : public ::testing::Test {
protected:
    DialogWidgets() : app({}, {.format = {",", ":"}, .metrics = &metrics}), program(app.application), form(*program.forms.Form3)
    {
        form.Edit1.setText("");
        widget = std::make_unique<platform::DialogWidget>(form, app.loop, cache, table);
    }

    template <class W>
    W* child(const QString& text = {})
    {
        for (W* w : widget->findChildren<W*>()) {
            if (text.isEmpty())
                return w;
            if constexpr (std::is_base_of_v<QAbstractButton, W>) {
                if (w->text() == text)
                    return w;
            }
        }
        return nullptr;
    }

    // The price field: the first of the two line edits, as they were made.
    QLineEdit* priceField() { return widget->findChildren<QLineEdit*>().value(0); }

    platform::PaintCache cache;
    platform::TableScreen table;
    platform::QtTextMetrics metrics{cache.captions()};
    HeadlessApplication app;
    Program program;
    TForm3& form;
    std::unique_ptr<platform::DialogWidget> widget;
};

} // namespace

TEST_F(DialogWidgets, TypedKeysGoThroughThePriceFilter)
{
    QTest::keyClicks(priceField(), "1x2.5.,");
    EXPECT_EQ(priceField()->text(), "12,5");
    EXPECT_EQ(form.Edit1.text(), "12,5");
    QTest::keyClick(priceField(), Qt::Key_Backspace);
    EXPECT_EQ(form.Edit1.text(), "12,");
}

TEST_F(DialogWidgets, PastedTextGoesThroughTheSameFilter)
{
    QApplication::clipboard()->setText("7a.8,9 руб");
    QTest::keySequence(priceField(), QKeySequence::Paste);
    EXPECT_EQ(form.Edit1.text(), "7,89");
}

// The currency word goes into a Windows-1251 file: what the code page lacks is dropped, typed or pasted, so the
// field shows what will be saved.
TEST_F(DialogWidgets, TheCurrencyFieldDropsWhatTheFileCannotHold)
{
    QLineEdit* currency = widget->findChildren<QLineEdit*>().value(1);
    ASSERT_NE(currency, nullptr);
    form.Edit2.setText("");
    // Typed as a keyboard of another layout types them: key events that carry the character.
    for (const char32_t c : {U'\u20bd', U'р', U'\u20b4'}) {
        const QString text = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(currency, &press);
        QApplication::sendEvent(currency, &release);
    }
    EXPECT_EQ(currency->text(), "р");
    EXPECT_EQ(form.Edit2.text(), "р");
    currency->end(false);
    QApplication::clipboard()->setText(QString::fromUtf8("уб \u20bd\U0001F600€"));
    QTest::keySequence(currency, QKeySequence::Paste);
    EXPECT_EQ(currency->text(), "руб €");
    EXPECT_EQ(form.Edit2.text(), "руб €");
}

TEST_F(DialogWidgets, APasteIntoAOneLineFieldStopsAtTheFirstLineBreak)
{
    QLineEdit* currency = widget->findChildren<QLineEdit*>().value(1);
    ASSERT_NE(currency, nullptr);
    for (const char* pasted : {"xyz\nabc", "xyz\r\nabc\r\n", "xyz\rabc"}) {
        form.Edit2.setText("руб");
        currency->end(false);
        QApplication::clipboard()->setText(QString::fromUtf8(pasted));
        QTest::keySequence(currency, QKeySequence::Paste);
        EXPECT_EQ(form.Edit2.text(), "рубxyz") << pasted;
        EXPECT_EQ(currency->text(), "рубxyz") << pasted;
    }
}

TEST_F(DialogWidgets, TheArrowKeysStepThePrice)
{
    form.Edit1.setText("29999");
    QTest::keyClick(priceField(), Qt::Key_Up);
    QTest::keyClick(priceField(), Qt::Key_Up);
    EXPECT_EQ(priceField()->text(), "30000");
    QTest::keyClick(priceField(), Qt::Key_Down);
    EXPECT_EQ(form.Edit1.text(), "29999");
}

TEST_F(DialogWidgets, OneChoiceOfPaceAtATimeAndNoneAtFirst)
{
    auto* slow = child<QRadioButton>("Медленно");
    auto* fast = child<QRadioButton>("Быстро");
    ASSERT_TRUE(slow && fast);
    for (QRadioButton* radio : widget->findChildren<QRadioButton*>())
        EXPECT_FALSE(radio->isChecked());
    slow->click();
    EXPECT_TRUE(form.RadioButton4.checked());
    fast->click();
    EXPECT_TRUE(form.RadioButton2.checked());
    EXPECT_FALSE(form.RadioButton4.checked());
    EXPECT_FALSE(slow->isChecked());
    fast->click();
    EXPECT_TRUE(fast->isChecked()) << "a chosen pace stays chosen when clicked again";

    form.RadioButton5.setChecked(true);
    EXPECT_TRUE(child<QRadioButton>("Очень медленно")->isChecked());
    EXPECT_FALSE(fast->isChecked());
}

TEST_F(DialogWidgets, TwoPagesWithTheFirstShowingAndTheHelpTextInItsView)
{
    auto* tabs = child<QTabWidget>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), "Основные настройки");
    EXPECT_EQ(tabs->tabText(1), "О программе");

    form.RichEdit1.loadFromFile(app.folders.program().string() + "/setting/Help.rtf");
    auto* help = child<QTextEdit>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isReadOnly());
    EXPECT_TRUE(help->toPlainText().contains("Скорость игры"));
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
