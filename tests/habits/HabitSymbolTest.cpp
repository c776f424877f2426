/*
 * Draws every listed habit symbol in one QML window and checks the pixels to see that each leaves
 * marks. One helper writes the window's source from a list of names, and the test renders it in
 * English, Arabic and dark appearance, with an unknown name added last as the control. The areas
 * to inspect are worked out from the same column, cell and margin sizes that the QML text uses, so
 * the two have to be changed together.
 */
#include "habits/HabitCatalogue.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Each name fills one cell of 130 by 96, eight to a row, with a large symbol in a tile and a small
// one beside it. Only the large one adds its name to `missing` when it is not available. Names go
// into the source as they are, so they must hold no quote or backslash; the comma after the last
// one is legal in a JavaScript array.
QByteArray sheet(const QStringList& names)
{
    QByteArray list = "[";
    for (const QString& name : names)
        list += "\"" + name.toUtf8() + "\",";
    list += "]";
    return "import VeskRuzav.Habits\nWindow {\n    width: 8 * 130; height: Math.ceil(names.length / 8) * 96 + 16\n"
           "    visible: true\n    color: Theme.palette(contentItem).appBackground\n"
           "    readonly property var names: " + list + "\n"
           "    property var missing: []\n"
           "    AppLanguageModifier { anchors.fill: parent\n"
           "    Grid { objectName: \"grid\"; x: 8; y: 8; columns: 8\n"
           "        Repeater { model: names\n"
           "            Column { width: 130; height: 96; spacing: 4\n"
           "                Row { anchors.horizontalCenter: parent.horizontalCenter; spacing: 10\n"
           "                    Rectangle { id: tile; width: 52; height: 52; radius: 12; color: Theme.palette(this).cardBackground\n"
           "                        HabitSymbol { anchors.centerIn: parent; width: 36; height: 36; name: modelData;\n"
           "                            pointSize: 30; knockoutColor: tile.color\n"
           "                            Component.onCompleted: if (!available) missing = missing.concat([name]) } }\n"
           "                    HabitSymbol { anchors.verticalCenter: parent.verticalCenter; name: modelData; pointSize: 15;\n"
           "                        color: \"#27AE60\" }\n"
           "                }\n"
           "                Text { width: 126; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WrapAnywhere;\n"
           "                    font.pixelSize: 10; textFormat: Text.PlainText; text: modelData;\n"
           "                    color: Theme.palette(this).secondaryLabel }\n"
           "            }\n        }\n    }\n    }\n}\n";
}

// How many pixels of the image differ from its top-left corner's colour.
int markedPixels(const QImage& image, QRect area)
{
    // The area's own first pixel serves as the background, so a symbol has to leave that corner
    // free for the count to mean its marks.
    const QRgb background = image.pixel(area.topLeft());
    int marked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            marked += image.pixel(x, y) != background;
    }
    return marked;
}

} // namespace

TEST(HabitSymbol, DrawsEverySymbolTheCatalogueAndTheScreensName)
{
    QStringList names = habitSymbolNames();
    // A symbol the catalogue uses but the list lacks would not be drawn below, so it has to be
    // caught here.
    for (const HabitCategoryDefinition& category : builtInHabitCatalogue()) {
        EXPECT_TRUE(names.contains(category.sfSymbol)) << category.sfSymbol.toStdString();
        for (const HabitDefinition& habit : category.habits)
            EXPECT_TRUE(names.contains(habit.sfSymbol)) << habit.sfSymbol.toStdString();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("square.and.pencil")));

    QmlWarningGuard guard;
    for (const char* look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look);
        KitTestEnvironment kit;
        const bool rightToLeft = QByteArray(look) == "ar";
        if (rightToLeft)
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        KitScene s(sheet(names + QStringList{QStringLiteral("no.such.symbol")}));
        ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
        EXPECT_EQ(s.root->property("missing").toStringList(), QStringList{QStringLiteral("no.such.symbol")});
        saveScreen(s.root.get(), QStringLiteral("habit-symbols-%1").arg(look), 150);

        // Every symbol leaves marks in its tile; the unknown name leaves none.
        const QImage image = s.root->grabWindow();
        const qreal ratio = image.devicePixelRatio();
        // The extra step reaches the unknown name. Left to right, i = 9 is column 1 of row 1: x =
        // 8 + 130 + 33 = 171 and y = 8 + 96 + 8 = 112, a square of 36 that `ratio` scales to the
        // grabbed image's pixels. Mirrored, the same cell's symbol starts at x = 8 + 6 * 130 + 61
        // = 849.
        for (int i = 0; i <= names.size(); ++i) {
            // Right to left, the columns and each cell's row run the other way.
            const int left = rightToLeft ? 8 + (7 - i % 8) * 130 + 61 : 8 + (i % 8) * 130 + 33;
            const QRect tile(QPoint(int(left * ratio), int((8 + (i / 8) * 96 + 8) * ratio)),
                             QSize(int(36 * ratio), int(36 * ratio)));
            const int marks = markedPixels(image, tile);
            const QString name = i < names.size() ? names[i] : QStringLiteral("no.such.symbol");
            if (i < names.size())
                EXPECT_GT(marks, 20) << name.toStdString();
            else
                EXPECT_EQ(marks, 0) << name.toStdString();
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
