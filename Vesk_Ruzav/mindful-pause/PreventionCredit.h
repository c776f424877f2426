#pragma once

#include <QHash>
#include <QString>

// The minutes credited as saved each time the user lets an application go at a pause, by bundle
// identifier (31 rows, made once). Every other key, every website key among them, is credited
// defaultCreditMinutes.
const QHash<QString, int>& preventionCreditMinutes();
inline constexpr int defaultCreditMinutes = 3;
// The credit of one guard key: its row of preventionCreditMinutes, else defaultCreditMinutes.
int creditMinutes(const QString& guardKey);
