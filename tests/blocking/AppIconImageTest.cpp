#include "blocking/AppIconImage.h"

#include "support/ScratchIconTheme.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The image a "data:" URL carries; null for any other URL.
QImage imageOfDataUrl(const QUrl& url)
{
    const QString text = url.toString();
    const QString prefix = QStringLiteral("data:image/png;base64,");
    if (!text.startsWith(prefix))
        return {};
    return QImage::fromData(QByteArray::fromBase64(text.mid(prefix.size()).toLatin1()), "PNG");
}

} // namespace

// A theme name is found in the theme (hicolor, also when the session names no theme) or among the
// icons of no theme, and is drawn into an address any screen loads; a name nothing has gives the
// placeholder (no address), as do a missing icon and a relative path.
TEST(AppIconImage, ThemeNamesAreDrawnFromTheIconThemeAndUnknownNamesGiveNothing)
{
    ScratchIconTheme theme;
    theme.addThemeIcon("org.example.Calculator", Qt::blue);
    theme.addPixmap("org.example.Loose", Qt::red);
    const struct {
        const char* icon;
        QColor colour; // invalid: no icon
    } cases[] = {
        {"org.example.Calculator", Qt::blue},
        {"org.example.Loose", Qt::red},
        {"org.example.Unknown", QColor()},
        {"icons/relative.png", QColor()},
    };
    for (const auto& c : cases) {
        const QString icon = QString::fromUtf8(c.icon);
        const QImage image = appicon::image(icon);
        const QUrl url = appicon::url(icon);
        if (!c.colour.isValid()) {
            EXPECT_TRUE(image.isNull()) << c.icon;
            EXPECT_TRUE(url.isEmpty()) << c.icon;
            continue;
        }
        ASSERT_FALSE(image.isNull()) << c.icon;
        EXPECT_EQ(image.size(), QSize(48, 48)) << c.icon;
        EXPECT_EQ(image.pixelColor(24, 24), c.colour) << c.icon;
        const QImage loaded = imageOfDataUrl(url);
        ASSERT_FALSE(loaded.isNull()) << c.icon << " " << url.toString().left(40).toStdString();
        EXPECT_EQ(loaded.pixelColor(24, 24), c.colour) << c.icon;
    }
    EXPECT_TRUE(appicon::url(std::nullopt).isEmpty());
    EXPECT_TRUE(appicon::url(QString()).isEmpty());
}

// A file is loaded from where it lies, as before: its own URL.
TEST(AppIconImage, AFileIsItsOwnAddress)
{
    ScratchIconTheme theme;
    const QString file = theme.addPixmap("calc", Qt::green);
    EXPECT_EQ(appicon::url(file), QUrl::fromLocalFile(file));
    EXPECT_EQ(appicon::image(file).pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(appicon::image(file, 16).size(), QSize(16, 16));
}
