// Tests for the Qt text document built from formatted text: blocks, their alignment and the formats of runs.
#include "core/rtf_reader.h"
#include "qt/rich_text_document.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Alignment;
using platform::Paragraph;
using platform::RichText;
using platform::TextRun;

namespace {

// Checks how formatted text is turned into a Qt text document, by filling a QTextDocument and
// reading it back through Qt's own block and fragment iterators. One sample text serves the tests
// of block alignment and of run formats; the other tests build small texts in place or load the
// help file. Each test has its own document, and the application object made in main must outlive
// them all. Formats are flattened into plain values first, so that a mismatch is reported field by
// field.
struct Fragment {
    int block;
    QString text;
    bool bold;
    bool italic;
    bool underline;
    int pointSize;
    QColor color;
};

// The index counts blocks, not fragments: an empty block yields no fragment but still takes a
// number, so the sample's blocks come out as 0, 1, 1, 1, 3.
std::vector<Fragment> fragments(const QTextDocument& document)
{
    std::vector<Fragment> out;
    int index = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++index)
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // A format with no point size reads as 0 and a fractional one is cut to a whole
            // number. An unset foreground reads as black, so colour alone can't tell unset from
            // black.
            out.push_back({index, fragment.text(), format.fontWeight() == QFont::Bold, format.fontItalic(),
                           format.fontUnderline(), static_cast<int>(format.fontPointSize()),
                           format.foreground().color()});
        }
    return out;
}

// The runs of the second paragraph differ in format, which keeps them apart as fragments. The last
// paragraph gives only its text, so it exercises the defaults of a run.
RichText sample()
{
    RichText text;
    Paragraph title{{TextRun{"Лото", true, false, false, 14, {160, 0, 0}}}, Alignment::Center};
    Paragraph body{{TextRun{"курсив ", false, true, false, 9, {}}, TextRun{"черта", false, false, true, 9, {}},
                    TextRun{" и\nдальше", false, false, false, 9, {0, 64, 160}}},
                   Alignment::Justify};
    text.paragraphs = {title, body, Paragraph{{}, Alignment::Left}, Paragraph{{TextRun{"конец"}}, Alignment::Right}};
    return text;
}

TEST(RichTextDocument, ParagraphsBecomeAlignedBlocks)
{
    QTextDocument document;
    platform::fillDocument(document, sample());
    // Stops the test on a wrong count, since the loop below indexes two arrays of four.
    ASSERT_EQ(document.blockCount(), 4);
    const Qt::Alignment expected[] = {Qt::AlignHCenter, Qt::AlignJustify, Qt::AlignLeft, Qt::AlignRight};
    // A newline inside a run becomes a line separator within the same block, not a fifth block.
    // The QString wrapper matters: a bare literal plus the separator would be pointer arithmetic.
    const QString texts[] = {"Лото", QString("курсив черта и") + QChar::LineSeparator + "дальше", "", "конец"};
    int i = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, expected[i]);
        EXPECT_EQ(block.text(), texts[i]);
    }
}

TEST(RichTextDocument, RunsKeepTheirFormats)
{
    QTextDocument document;
    platform::fillDocument(document, sample());
    const std::vector<Fragment> expected = {
        {0, "Лото", true, false, false, 14, QColor(160, 0, 0)},
        {1, "курсив ", false, true, false, 9, QColor(0, 0, 0)},
        {1, "черта", false, false, true, 9, QColor(0, 0, 0)},
        {1, QString(" и") + QChar::LineSeparator + "дальше", false, false, false, 9, QColor(0, 64, 160)},
        {3, "конец", false, false, false, 12, QColor(0, 0, 0)},
    };
    const std::vector<Fragment> actual = fragments(document);
    // Must be fatal, because the loop indexes both vectors by the expected size.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(actual[i].block, expected[i].block);
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_EQ(actual[i].bold, expected[i].bold);
        EXPECT_EQ(actual[i].italic, expected[i].italic);
        EXPECT_EQ(actual[i].underline, expected[i].underline);
        EXPECT_EQ(actual[i].pointSize, expected[i].pointSize);
        EXPECT_EQ(actual[i].color, expected[i].color);
    }
}

TEST(RichTextDocument, FontFamilyIsTheDocumentsAndRefillingReplaces)
{
    QTextDocument document;
    document.setDefaultFont(QFont("DejaVu Sans"));
    // Leaves three blocks behind, so a fill that appended or kept old blocks would fail the count
    // of one.
    document.setPlainText("old text\nin two blocks\nor three");
    platform::fillDocument(document, RichText{{Paragraph{{TextRun{"new"}}, Alignment::Left}}});
    EXPECT_EQ(document.blockCount(), 1);
    EXPECT_EQ(document.toPlainText(), "new");
    const QTextCharFormat format = document.begin().begin().fragment().charFormat();
    // With no family set on the run, the text follows the document's default font.
    EXPECT_FALSE(format.hasProperty(QTextFormat::FontFamilies));
    EXPECT_EQ(document.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// An empty paragraph between text is as tall as that text, not as the document's default font.
TEST(RichTextDocument, EmptyParagraphTakesTheSizeBeforeIt)
{
    // The default of 30 is far from the runs' 8, so the result shows which one the empty block
    // took.
    QTextDocument document;
    document.setDefaultFont(QFont("DejaVu Sans", 30));
    platform::fillDocument(document, RichText{{Paragraph{{TextRun{"a", false, false, false, 8, {}}}},
                                               Paragraph{}, Paragraph{{TextRun{"b", false, false, false, 8, {}}}}}});
    ASSERT_EQ(document.blockCount(), 3);
    // An empty block has no fragment to ask, so the size is read from the block's own character
    // format.
    EXPECT_EQ(static_cast<int>(document.begin().next().charFormat().fontPointSize()), 8);
}

TEST(RichTextDocument, ShowsTheHelpFile)
{
    const RichText help = platform::loadRichText(VARNIKA_SETTING_DIR "/Help.rtf");
    QTextDocument document;
    platform::fillDocument(document, help);
    ASSERT_EQ(document.blockCount(), static_cast<int>(help.paragraphs.size()));
    EXPECT_EQ(document.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(document.toPlainText().contains("Скорость игры"));
    bool coloured = false;
    // One fragment that isn't black is enough; it shows that colours survive the way from the file
    // to the document.
    for (const Fragment& fragment : fragments(document))
        coloured = coloured || fragment.color != QColor(Qt::black);
    EXPECT_TRUE(coloured);
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts and text documents need the application first. It also takes Qt's own options out of
    // the arguments before the test library reads the rest.
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
