// Entry point of the picture generator: `varnika_artwork <folder>` draws every picture at 1x, 2x and 3x, `--preview` and `--montage` compose them for the eye.
#include "artwork.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Entry {
    const char* name;
    std::function<QImage(int scale)> draw;
    // The format of the 2x and 3x variants; the 1x picture is always a PNG.
    const char* largeFormat = "png";
};

struct Variant {
    QString fileName;
    const char* format;
    int quality; // as QImage::save takes it: -1 for the format's default
};

// The resource names the painter asks for: "name.png" at 1x, "name@2x.<format>" and "name@3x.<format>".
Variant variant(const Entry& entry, int scale)
{
    const QString name = QString::fromLatin1(entry.name);
    if (scale == 1)
        return {name + ".png", "png", -1};
    const char* format = entry.largeFormat;
    // High enough that the hair keeps its grain; JPEG's 4:2:0 colour halving is lost in the fur's own noise.
    const int quality = QByteArray(format) == "jpg" ? 90 : -1;
    return {QStringLiteral("%1@%2x.%3").arg(name).arg(scale).arg(QString::fromLatin1(format)), format, quality};
}

bool writeResourceFile(const QDir& folder, const std::vector<Entry>& entries)
{
    QFile file(folder.filePath("pictures.qrc"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/pictures\">\n";
    for (const Entry& entry : entries)
        for (int scale = 1; scale <= artwork::kLargestScale; ++scale)
            out << "    <file>" << variant(entry, scale).fileName << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return true;
}

// A missing face would be replaced silently by whatever fontconfig finds, and the letters would change.
bool haveFaces()
{
    bool all = true;
    for (const char* family : {"Liberation Serif", "DejaVu Serif", "Comic Neue"}) {
        if (!QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            std::fprintf(stderr, "the face %s is missing: run scripts/install-deps.sh\n", family);
            all = false;
        }
    }
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    // Before the application starts, so that its font database is built from our faces alone.
    qputenv("FONTCONFIG_FILE", VARNIKA_ARTWORK_FONTS);
    QGuiApplication app(argc, argv);
    if (!haveFaces())
        return 1;
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--preview")
        return artwork::writePreview(args[2], args[3]) ? 0 : 1;
    if (args.size() == 4 && args[1] == "--montage")
        return artwork::writeMontage(args[2], args[3]) ? 0 : 1;
    if (args.size() == 3 && args[1] == "--icons")
        return artwork::writeAppIcons(args[2]) ? 0 : 1;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: varnika_artwork <output folder>\n"
                             "       varnika_artwork --preview <picture folder> <out.png>\n"
                             "       varnika_artwork --montage <picture folder> <out.png>\n"
                             "       varnika_artwork --icons <icon folder>\n");
        return 2;
    }

    const std::vector<Entry> entries = {
        {"fur", artwork::makeFur, "jpg"},
        {"ticket", artwork::makeTicket},
        {"panel_cream", [](int scale) { return artwork::makeCreamPaper(521, 353, 11, scale); }},
        {"result_cream", [](int scale) { return artwork::makeCreamPaper(465, 233, 12, scale); }},
        {"logo", artwork::makeLogo},
        {"draw_caption", artwork::makeDrawCaption},
        {"barrel_39x40", [](int scale) { return artwork::makeBarrel({39, 40}, scale); }},
        {"barrel_59x60", [](int scale) { return artwork::makeBarrel({59, 60}, scale); }},
        {"barrel_70x74", [](int scale) { return artwork::makeBarrel({70, 74}, scale); }},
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
        for (int scale = 1; scale <= artwork::kLargestScale; ++scale) {
            // RGB32 saves as an opaque picture: the program keys on exact colours and has no use for alpha.
            const QImage image = entry.draw(scale).convertToFormat(QImage::Format_RGB32);
            const Variant out = variant(entry, scale);
            const QString path = folder.filePath(out.fileName);
            if (!image.save(path, out.format, out.quality)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    if (!writeResourceFile(folder, entries)) {
        std::fprintf(stderr, "cannot write the resource file\n");
        return 1;
    }
    return 0;
}
