// The committed pictures as the program will load them: exact sizes, backdrops it keys on, and the resource list.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct PictureCase {
    const char* name;
    int width;
    int height;
};

// Pictures shown with every pixel of their bottom-left colour left out.
struct KeyedCase {
    const char* name;
    QPoint subject; // must survive keying; on barrels it is where the program writes the number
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
    {"fur", 1024, 768},
    {"ticket", 524, 356},
    {"panel_cream", 521, 353},
    {"result_cream", 465, 233},
    {"logo", 248, 100},
    {"draw_caption", 127, 28},
    {"barrel_39x40", 39, 40},
    {"barrel_59x60", 59, 60},
    {"barrel_70x74", 70, 74},
    {"emblem", 165, 205},
    {"gradient", 256, 16},
    {"icon_contact", 13, 16},
};

const KeyedCase kKeyed[] = {
    {"draw_caption", {63, 14}},
    {"barrel_39x40", {22, 21}},
    {"barrel_59x60", {32, 33}},
    {"barrel_70x74", {37, 37}},
    {"icon_contact", {6, 8}},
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
