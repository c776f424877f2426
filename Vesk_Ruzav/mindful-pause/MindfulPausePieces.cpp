/*
 * Supplies the two pause colours, cuts figures into number and text runs, and hands both to QML as
 * plain values. The singleton's methods keep no state: they forward to the free functions and pick
 * the light or dark variant from the flag passed in.
 */
#include "mindful-pause/MindfulPausePieces.h"

#include "mindful-pause/MindfulPauseCoordinator.h"

#include "ui-kit/Localization.h"

#include <QTextBoundaryFinder>
#include <QVariantMap>

const AppearanceColor& MindfulPauseColors::mindfulPauseGreen()
{
    static const AppearanceColor color{QColor(22, 122, 79), QColor(52, 211, 153)};
    return color;
}

const AppearanceColor& MindfulPauseColors::mindfulPauseAmber()
{
    static const AppearanceColor color{QColor(161, 98, 7), QColor(251, 191, 36)};
    return color;
}

QList<MindfulPauseFigure::Run> MindfulPauseFigure::runs(const QString& text)
{
    QList<Run> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        // The finder answers -1 when it has no further boundary; taking the rest of the text then
        // keeps the loop moving and loses nothing.
        if (end <= start)
            end = text.size();
        const QString character = text.mid(start, end - start);
        // Converting to UCS-4 joins surrogate pairs, so a numeral outside the basic plane is
        // classed by its whole code point.
        const char32_t first = character.toUcs4().value(0);
        const bool isNumber = QChar::isNumber(first);
        // Neighbours of the same kind merge, so runs alternate: "12 min" gives "12", then " min".
        if (!result.isEmpty() && result.last().isNumber == isNumber)
            result.last().text += character;
        else
            result.append(Run{character, isNumber});
        start = end;
    }
    return result;
}

QString pauseMinutesText(int minutes)
{
    return MindfulPauseCoordinator::durationLabel(minutes);
}

MindfulPausePiecesQml::MindfulPausePiecesQml(QObject* parent)
    : QObject(parent)
{
}

QColor MindfulPausePiecesQml::mindfulPauseGreen(bool dark)
{
    return MindfulPauseColors::mindfulPauseGreen().resolved(dark ? ColorScheme::dark : ColorScheme::light);
}

QColor MindfulPausePiecesQml::mindfulPauseAmber(bool dark)
{
    return MindfulPauseColors::mindfulPauseAmber().resolved(dark ? ColorScheme::dark : ColorScheme::light);
}

QColor MindfulPausePiecesQml::rateTint(const QVariant& rate, bool dark)
{
    bool ok = false;
    const double value = rate.toDouble(&ok);
    // A failed conversion yields 0, which would tint amber; checking validity first makes a
    // missing rate green. With a rate, 0.7 itself is green and 0.69 amber.
    const bool hasRate = rate.isValid() && !rate.isNull() && ok;
    return !hasRate || value >= mindfulPauseGoodRate ? mindfulPauseGreen(dark) : mindfulPauseAmber(dark);
}

QVariantList MindfulPausePiecesQml::figureRuns(const QString& text)
{
    QVariantList list;
    for (const MindfulPauseFigure::Run& run : MindfulPauseFigure::runs(text))
        list.append(QVariantMap{{QStringLiteral("text"), run.text}, {QStringLiteral("isNumber"), run.isNumber}});
    return list;
}

// The leading :: picks the free function; without it the method would call itself.
QString MindfulPausePiecesQml::pauseMinutesText(int minutes) { return ::pauseMinutesText(minutes); }
