#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

// The one-line JSON text the fake services answer with.
inline QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
