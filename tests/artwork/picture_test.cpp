// The committed pictures as the program will load them: exact sizes, backdrops it keys on, the resource list, and
// the 2x and 3x variants held to their 1x pictures.
#include "artwork/picture_measures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct PictureCase {
    const char* name;
    int width;
    int height;
    // Letters, rules, outlines or hairs that a larger rendering must draw sharper than a magnified 1x picture;
    // the papers and the gradient are smooth at any size.
    bool drawn;
};

// Pictures shown with every pixel of their bottom-left colour left out.
struct KeyedCase {
    const char* name;
    QPoint subject; // must survive keying; on barrels it is where the program writes the number
    // No openings in the subject, so every keyed pixel belongs to the backdrop round it; the caption's letters
    // have counters, which open up as the letters are drawn larger.
    bool solid;
};

std::ostream& operator<<(std::ostream& out, const PictureCase& c)
{
    return out << c.name;
}

std::ostream& operator<<(std::ostream& out, const KeyedCase& c)
{
    return out << c.name;
}

const PictureCase kPictures[] = {
    {"fur", 1024, 768, true},
    {"ticket", 524, 356, true},
    {"panel_cream", 521, 353, false},
    {"result_cream", 465, 233, false},
    {"logo", 248, 100, true},
    {"draw_caption", 127, 28, true},
    {"barrel_39x40", 39, 40, true},
    {"barrel_59x60", 59, 60, true},
    {"barrel_70x74", 70, 74, true},
    {"emblem", 165, 205, true},
    {"gradient", 256, 16, false},
    {"icon_contact", 13, 16, true},
};

const KeyedCase kKeyed[] = {
    {"draw_caption", {63, 14}, false},
    {"barrel_39x40", {22, 21}, true},
    {"barrel_59x60", {32, 33}, true},
    {"barrel_70x74", {37, 37}, true},
    {"icon_contact", {6, 8}, true},
};

QString picturePath(const char* name)
{
    return QStringLiteral(VARNIKA_PICTURES "/") + QString::fromLatin1(name) + QStringLiteral(".png");
}

QRgb backdrop(const QImage& image)
{
    return image.pixel(0, image.height() - 1) & 0xFFFFFFu;
}

QImage load(const char* name)
{
    return QImage(picturePath(name));
}

void startApplication()
{
    static int argc = 1;
    static char appName[] = "picture_test";
    static char* argv[] = {appName, nullptr};
    static QGuiApplication application(argc, argv);
}

class Picture : public ::testing::TestWithParam<PictureCase> {
protected:
    static void SetUpTestSuite() { startApplication(); }
};

class KeyedPicture : public ::testing::TestWithParam<KeyedCase> {
protected:
    static void SetUpTestSuite() { startApplication(); }
};

TEST_P(Picture, LoadsAtItsExactSize)
{
    const PictureCase& c = GetParam();
    const QImage image = load(c.name);
    ASSERT_FALSE(image.isNull()) << qPrintable(picturePath(c.name));
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
}

TEST_P(KeyedPicture, BackdropSurroundsTheSubject)
{
    const KeyedCase& c = GetParam();
    const QImage image = load(c.name);
    ASSERT_FALSE(image.isNull());
    const QRgb key = backdrop(image);
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, key);
    EXPECT_EQ(image.pixel(right, 0) & 0xFFFFFFu, key);
    EXPECT_EQ(image.pixel(right, bottom) & 0xFFFFFFu, key);
    EXPECT_NE(image.pixel(c.subject) & 0xFFFFFFu, key) << "a hole would be punched at the subject's middle";
}

INSTANTIATE_TEST_SUITE_P(Committed, Picture, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<PictureCase>& tested) { return std::string(tested.param.name); });
INSTANTIATE_TEST_SUITE_P(Committed, KeyedPicture, ::testing::ValuesIn(kKeyed),
                         [](const ::testing::TestParamInfo<KeyedCase>& tested) { return std::string(tested.param.name); });

TEST(PictureSeams, CaptionAndLogoUseThePanelCream)
{
    // The caption is keyed over the panel and the logo lies on it: both must agree with the panel's cream
    // exactly, or the caption keeps a box round its letters and the logo shows a seam.
    startApplication();
    const QImage panel = load("panel_cream");
    ASSERT_FALSE(panel.isNull());
    EXPECT_EQ(backdrop(load("draw_caption")), backdrop(panel));
    EXPECT_EQ(backdrop(load("logo")), backdrop(panel));
}

TEST(PictureSeams, BarrelCentresStayLightForTheBrownNumber)
{
    startApplication();
    for (const KeyedCase& c : kKeyed) {
        if (QString::fromLatin1(c.name).startsWith("barrel_")) {
            SCOPED_TRACE(c.name);
            const QColor centre = load(c.name).pixelColor(c.subject);
            EXPECT_GT(centre.lightness(), 200) << "the barrel brown (179,56,4) would not read here";
        }
    }
}

TEST(PictureResources, EveryPictureIsListed)
{
    QFile qrc(QStringLiteral(VARNIKA_PICTURES "/pictures.qrc"));
    ASSERT_TRUE(qrc.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(qrc.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("prefix=\"/pictures\"")));
    for (const PictureCase& c : kPictures)
        EXPECT_TRUE(text.contains(QStringLiteral("<file>%1.png</file>").arg(QString::fromLatin1(c.name)))) << c.name;
}

} // namespace

namespace {

using picture_measures::downscaled;
using picture_measures::finerDetail;
using picture_measures::meanDifference;

// The variant the painter asks for at scale k: ":/pictures/<name>@<k>x.png", or .jpg where a picture has no use
// for exact colours; exactly one of the two is built in.
QString variantPath(const char* name, int k)
{
    const QString base = QStringLiteral(":/pictures/%1@%2x").arg(QString::fromLatin1(name)).arg(k);
    const bool png = QFile::exists(base + ".png");
    const bool jpg = QFile::exists(base + ".jpg");
    if (png == jpg)
        return {};
    return base + (png ? ".png" : ".jpg");
}

QImage loadVariant(const char* name, int k)
{
    const QString path = variantPath(name, k);
    return path.isEmpty() ? QImage() : QImage(path).convertToFormat(QImage::Format_RGB32);
}

class Variant : public ::testing::TestWithParam<std::tuple<PictureCase, int>> {
protected:
    static void SetUpTestSuite() { startApplication(); }
};

TEST_P(Variant, MeasuresTheDesignSizeTimesItsScale)
{
    const auto& [c, k] = GetParam();
    const QImage image = loadVariant(c.name, k);
    ASSERT_FALSE(image.isNull()) << "no single built-in variant " << c.name << "@" << k << "x";
    EXPECT_EQ(image.width(), c.width * k);
    EXPECT_EQ(image.height(), c.height * k);
}

TEST_P(Variant, ReducedToOneXLooksLikeTheOneXPicture)
{
    // Compared at half the 1x resolution, where the fur's grain of single 1x pixels, which a larger rendering
    // draws smoothly, has averaged out; the design two 1x pixels out of place differs by 4 levels or more.
    const auto& [c, k] = GetParam();
    const QImage small = load(c.name).convertToFormat(QImage::Format_RGB32);
    const QImage large = loadVariant(c.name, k);
    ASSERT_FALSE(large.isNull());
    ASSERT_EQ(large.size(), small.size() * k);
    EXPECT_LT(meanDifference(downscaled(large, 2 * k), downscaled(small, 2)), 2.5);
}

TEST_P(Variant, HasDetailFinerThanAOneXPixel)
{
    const auto& [c, k] = GetParam();
    if (!c.drawn)
        GTEST_SKIP() << "smooth at any size";
    const QImage small = load(c.name).convertToFormat(QImage::Format_RGB32);
    const QImage large = loadVariant(c.name, k);
    ASSERT_FALSE(large.isNull());
    // A 1x picture magnified smoothly is the best a mere enlargement could do; a true rendering is sharper.
    const QImage magnified = small.scaled(small.size() * k, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(finerDetail(large, k), 1.25 * finerDetail(magnified, k));
}

INSTANTIATE_TEST_SUITE_P(Committed, Variant, ::testing::Combine(::testing::ValuesIn(kPictures), ::testing::Values(2, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<PictureCase, int>>& tested) {
                             return std::string(std::get<0>(tested.param).name) + "_at_" +
                                 std::to_string(std::get<1>(tested.param)) + "x";
                         });

// Pixels of the key colour that the backdrop round the subject cannot reach: holes the keying punches.
int enclosedKeyedPixels(const QImage& image)
{
    const QRgb key = backdrop(image);
    const int w = image.width();
    const int h = image.height();
    std::vector<char> reached(static_cast<std::size_t>(w * h), 0);
    std::vector<QPoint> todo;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        char& seen = reached[static_cast<std::size_t>(y * w + x)];
        if (seen || (image.pixel(x, y) & 0xFFFFFFu) != key)
            return;
        seen = 1;
        todo.emplace_back(x, y);
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        visit(p.x() + 1, p.y());
        visit(p.x() - 1, p.y());
        visit(p.x(), p.y() + 1);
        visit(p.x(), p.y() - 1);
    }
    int enclosed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            enclosed += (image.pixel(x, y) & 0xFFFFFFu) == key && !reached[static_cast<std::size_t>(y * w + x)] ? 1 : 0;
    return enclosed;
}

class KeyedVariant : public ::testing::TestWithParam<std::tuple<KeyedCase, int>> {
protected:
    static void SetUpTestSuite() { startApplication(); }
};

TEST_P(KeyedVariant, KeysOnTheOneXBackdrop)
{
    const auto& [c, k] = GetParam();
    const QImage small = load(c.name);
    const QImage large = loadVariant(c.name, k);
    ASSERT_FALSE(large.isNull());
    ASSERT_TRUE(variantPath(c.name, k).endsWith(".png")) << "keying needs exact colours";
    const QRgb key = backdrop(large);
    EXPECT_EQ(key, backdrop(small)) << "the program keys on this colour, and the 1x picture's is the one it knows";
    EXPECT_EQ(large.pixel(0, 0) & 0xFFFFFFu, key);
    EXPECT_EQ(large.pixel(large.width() - 1, 0) & 0xFFFFFFu, key);
    EXPECT_EQ(large.pixel(large.width() - 1, large.height() - 1) & 0xFFFFFFu, key);
    const QPoint subject = c.subject * k + QPoint(k / 2, k / 2);
    EXPECT_NE(large.pixel(subject) & 0xFFFFFFu, key) << "a hole would be punched at the subject's middle";
}

TEST_P(KeyedVariant, KeepsTheBackdropClearOfTheSubject)
{
    // Against the 1x picture, allowing one 1x pixel for edges that the larger rendering draws finer: a
    // subject-coloured speck where the 1x shows only backdrop (a blur or a shadow that reaches further, a
    // backdrop a shade off) would show as a dirty fringe or a box round the subject.
    const auto& [c, k] = GetParam();
    const QImage small = load(c.name);
    const QImage large = loadVariant(c.name, k);
    ASSERT_FALSE(large.isNull());
    ASSERT_EQ(large.size(), small.size() * k);
    const QRgb key = backdrop(small);
    auto keyed = [key](const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFFu) == key; };
    int specks = 0;
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x) {
            bool clear = true;
            for (int sy = std::max(0, y / k - 1); sy <= std::min(small.height() - 1, y / k + 1); ++sy)
                for (int sx = std::max(0, x / k - 1); sx <= std::min(small.width() - 1, x / k + 1); ++sx)
                    clear = clear && keyed(small, sx, sy);
            if (clear && !keyed(large, x, y))
                ++specks;
        }
    }
    EXPECT_EQ(specks, 0);
}

TEST_P(KeyedVariant, HasNoHoleInTheSubject)
{
    const auto& [c, k] = GetParam();
    if (!c.solid)
        GTEST_SKIP() << "the letters' counters are keyed out as they should be";
    const QImage large = loadVariant(c.name, k);
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(enclosedKeyedPixels(large), 0) << "a subject pixel of the backdrop colour would show as a hole";
}

INSTANTIATE_TEST_SUITE_P(Committed, KeyedVariant, ::testing::Combine(::testing::ValuesIn(kKeyed), ::testing::Values(2, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<KeyedCase, int>>& tested) {
                             return std::string(std::get<0>(tested.param).name) + "_at_" +
                                 std::to_string(std::get<1>(tested.param)) + "x";
                         });

} // namespace
