#pragma once

#include "blocking/PCSchedule.h"
#include "managed/ManagedDevice.h"
#include "websites/DomainEntry.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppIcons;

// The card in which a parent chooses what one rule of a managed phone applies to: the phone's own apps
// (by bundle identifier) or typed domains. Every tick, untick and added site changes `chosen` at once and
// announces it (chosenChanged); there is no cancel, the rule editor's own Save stores the rule.
//
// Listed entries: apps mode lists the offered apps and the chosen ones whose display names contain the
// search text (ignoring case), in the locale's case-insensitive order of those names; websites mode lists
// the rule's sites as they stood at opening and the chosen ones, in plain text order (the search text is
// the domain being typed and filters nothing). The domain field hands on any text that names a host
// (typedHost); the host is added only when it is at most 253 characters, each of its labels is 1 to 63
// lower-case letters, digits or hyphens (a hyphen may begin or end one), and no other rule of the phone
// holds it; anything else raises `invalid` ("Invalid URL"). The entries are announced again whenever the
// icon cache learns names or icons. GUI thread only.
class ManagedPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the rule editor")
    Q_PROPERTY(bool isWebsites READ isWebsites CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QStringList chosen READ chosen NOTIFY chosenChanged)
    // [{item, title, chosen}] in the order shown.
    Q_PROPERTY(QVariantList entries READ entryRows NOTIFY entriesChanged)
    Q_PROPERTY(bool invalid READ invalid NOTIFY invalidChanged)
    // The state of the domain field, judging texts by typedHost.
    Q_PROPERTY(DomainFieldState* domainField READ domainField CONSTANT)

public:
    struct Offer {
        BlockKind kind = BlockKind::websites;
        QList<ManagedDevice::App> apps; // the apps that may be offered
        QStringList sites;              // the rule's items when the editor opened
        QSet<QString> taken;            // every item of the phone's other rules of the kind
        QStringList chosen;             // the rule's items now
    };

    explicit ManagedPickerModel(Offer offer, AppIcons* icons = nullptr, QObject* parent = nullptr);

    bool isWebsites() const { return m_offer.kind == BlockKind::websites; }
    QString title() const;
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QStringList chosen() const { return m_offer.chosen; }
    bool invalid() const { return m_invalid; }
    DomainFieldState* domainField() const { return m_domainField; }

    // The host a typed text names: the text's normalised host (normalizeHost) when it holds a "." and no
    // blank; its labels are not judged here.
    static std::optional<QString> typedHost(const QString& text);
    // A host the phone takes: at most 253 characters, each label 1 to 63 of a-z, 0-9 and "-".
    static bool isPhoneDomain(const QString& host);

    // The display name of an app: the phone's own name for it, else the icon cache's, else the identifier.
    QString appName(const QString& bundleId) const;
    QStringList entries() const;
    QVariantList entryRows() const;

    // Unticks a chosen item (its first occurrence) or appends it at the end.
    Q_INVOKABLE void toggle(const QString& item);
    // Adds the typed domain: true when it was accepted (the field is cleared; a domain already chosen is
    // not repeated); false and `invalid` set when it is refused, the typed text kept.
    Q_INVOKABLE bool addSite();
    // The "Invalid URL" alert closed.
    Q_INVOKABLE void clearInvalid();

signals:
    void queryChanged();
    void chosenChanged();
    void entriesChanged();
    void invalidChanged();

private:
    bool matchesQuery(const QString& bundleId) const;
    void setInvalid(bool invalid);

    Offer m_offer;
    AppIcons* m_icons = nullptr;
    DomainFieldState* m_domainField = nullptr;
    QString m_query;
    bool m_invalid = false;
};
