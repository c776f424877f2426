#pragma once

#include <QString>
#include <QStringList>

// How well a typed search text fits one city or country name, from 0 to 1: containment scores 1, else
// the better Jaro-Winkler similarity against the whole name and against each of its words. All four
// functions work on the characters the user sees (extended grapheme clusters of the NFC form, so
// canonically equivalent spellings are equal) and compute in single precision. Pure; any thread.
float cityMatchScore(const QString& query, const QString& candidate);
float jaroWinklerSimilarity(const QString& a, const QString& b);
float jaroSimilarity(const QString& a, const QString& b);
// The words of a name: the pieces between the separators " -,()", empty pieces dropped.
QStringList cityMatchWords(const QString& name);
