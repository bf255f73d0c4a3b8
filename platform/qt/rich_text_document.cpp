// Builds Qt text blocks and character formats from the toolkit-free paragraphs and runs.
#include "qt/rich_text_document.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace platform {

namespace {

Qt::Alignment toQt(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Center:
        return Qt::AlignHCenter;
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Justify:
        return Qt::AlignJustify;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat toQt(const TextRun& run)
{
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    format.setFontPointSize(run.pointSize);
    format.setForeground(QBrush(QColor(run.color.r, run.color.g, run.color.b)));
    return format;
}

} // namespace

void fillDocument(QTextDocument& document, const RichText& text)
{
    document.clear();
    QTextCursor cursor(&document);
    bool first = true;
    for (const Paragraph& paragraph : text.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(toQt(paragraph.alignment));
        // An empty paragraph still takes the height of the text around it rather than the default font's.
        const QTextCharFormat mark = paragraph.runs.empty() ? cursor.charFormat() : toQt(paragraph.runs.front());
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(mark);
        } else {
            cursor.insertBlock(block, mark);
        }
        first = false;
        for (const TextRun& run : paragraph.runs) {
            QString chunk = QString::fromStdString(run.text);
            chunk.replace(QChar('\n'), QChar::LineSeparator);
            cursor.insertText(chunk, toQt(run));
        }
    }
}

} // namespace platform
