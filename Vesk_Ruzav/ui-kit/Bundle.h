#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What the interface reads of an application bundle: its information dictionary
// ("<bundle>/Contents/Info.plist").
class Bundle {
public:
    explicit Bundle(QVariantMap infoDictionary = {});

    // The bundle at that folder; one whose Info.plist is missing or unreadable has an empty dictionary.
    static Bundle atPath(const QString& bundlePath);

    const QVariantMap& infoDictionary() const { return m_info; }

    // "CFBundleDisplayName" when it is text, else "CFBundleName" when it is text, else nothing.
    std::optional<QString> displayName() const;

private:
    QVariantMap m_info;
};
