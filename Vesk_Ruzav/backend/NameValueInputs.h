#pragma once

#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QString>

// A GraphQL list of NameValueInput: one {"name": key, "value": value} object per entry, in the map's
// iteration order. An empty map gives an empty list.
QJsonArray nameValueInputs(const QMap<QString, QString>& entries);
QJsonArray nameValueInputs(const QHash<QString, QString>& entries);
