// Entry point of the picture generator: `varnika_artwork <folder>` draws every picture, `--preview <file>` composes them on a mock screen.
#include "artwork.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Entry {
    const char* name;
    std::function<QImage()> draw;
};

bool writeResourceFile(const QDir& folder, const std::vector<Entry>& entries)
{
    QFile file(folder.filePath("pictures.qrc"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/pictures\">\n";
    for (const Entry& entry : entries)
        out << "    <file>" << entry.name << ".png</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--preview")
        return artwork::writePreview(args[2], args[3]) ? 0 : 1;
    if (args.size() == 3 && args[1] == "--icons")
        return artwork::writeAppIcons(args[2]) ? 0 : 1;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: varnika_artwork <output folder>\n"
                             "       varnika_artwork --preview <picture folder> <out.png>\n"
                             "       varnika_artwork --icons <icon folder>\n");
        return 2;
    }

    const std::vector<Entry> entries = {
        {"fur", artwork::makeFur},
        {"ticket", artwork::makeTicket},
        {"panel_cream", [] { return artwork::makeCreamPaper(521, 353, 11); }},
        {"result_cream", [] { return artwork::makeCreamPaper(465, 233, 12); }},
        {"logo", artwork::makeLogo},
        {"draw_caption", artwork::makeDrawCaption},
        {"barrel_39x40", [] { return artwork::makeBarrel({39, 40}); }},
        {"barrel_59x60", [] { return artwork::makeBarrel({59, 60}); }},
        {"barrel_70x74", [] { return artwork::makeBarrel({70, 74}); }},
        {"emblem", artwork::makeEmblem},
        {"gradient", artwork::makeGradient},
        {"icon_contact", artwork::makeContactIcon},
    };

    QDir folder(args[1]);
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    for (const Entry& entry : entries) {
        // RGB32 saves as an opaque PNG: the program keys on exact colours and has no use for alpha.
        const QImage image = entry.draw().convertToFormat(QImage::Format_RGB32);
        const QString path = folder.filePath(QString::fromLatin1(entry.name) + ".png");
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    if (!writeResourceFile(folder, entries)) {
        std::fprintf(stderr, "cannot write the resource file\n");
        return 1;
    }
    return 0;
}
