#pragma once

#include "ui-kit/Palette.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The mindful pause's own colours.
namespace MindfulPauseColors {
// Rates at or above the good mark, figures and the pause's glow.
const AppearanceColor& mindfulPauseGreen();
// Rates below the good mark.
const AppearanceColor& mindfulPauseAmber();
} // namespace MindfulPauseColors

// The text of a figure cut into runs of numerals and runs of everything else, so that the numerals can
// be drawn large and the units small ("2h 5 min": "2", "h ", "5", " min").
namespace MindfulPauseFigure {
struct Run {
    QString text;
    bool isNumber = false;
    bool operator==(const Run&) const = default;
};
// Walks the text's characters (grapheme clusters); a character is a numeral when its first code point
// is of a numeric category (decimal digits of any script, letter-like and other numerals).
QList<Run> runs(const QString& text);
} // namespace MindfulPauseFigure

// "%lld min" below an hour; otherwise "%lldh" with the whole hours, followed, when minutes remain, by a
// space and "%lld min" with them. In the application's selected language.
QString pauseMinutesText(int minutes);

// The rate bar's tint: green without a rate or from this rate on, amber below it.
inline constexpr double mindfulPauseGoodRate = 0.7;

// The pieces above for the screens, as the QML singleton MindfulPausePieces.
class MindfulPausePiecesQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MindfulPausePieces)
    QML_SINGLETON

public:
    explicit MindfulPausePiecesQml(QObject* parent = nullptr);

    Q_INVOKABLE static QColor mindfulPauseGreen(bool dark);
    Q_INVOKABLE static QColor mindfulPauseAmber(bool dark);
    // The rate bar's tint for `rate` (null or undefined: no rate).
    Q_INVOKABLE static QColor rateTint(const QVariant& rate, bool dark);
    // [{text, isNumber}, ...]
    Q_INVOKABLE static QVariantList figureRuns(const QString& text);
    Q_INVOKABLE static QString pauseMinutesText(int minutes);
};
