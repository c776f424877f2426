#pragma once

// Helpers the tests of the blocking records' JSON share.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

// The object a JSON text holds; an empty object for anything else.
inline QJsonObject parse(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }
