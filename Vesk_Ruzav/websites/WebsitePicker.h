#pragma once

#include "websites/WebsiteCategory.h"
#include "websites/WebsiteItem.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The website fields of a block list's targets, the part the website picker edits. The block list's
// other fields ("id", "name", "apps") are never read or written here.
struct WebsiteTargets {
    QList<WebsiteItem> sites;
    QList<WebsiteCategory> webCategories;
    QList<WebsiteItem> exemptSites;
    bool allowOnly = false;
    QList<WebsiteItem> allowedSites;

    // The five fields of a block list's JSON object; a missing field is empty (false).
    static WebsiteTargets fromBlockListJson(const QJsonObject& blockList);
    // `blockList` with the five fields replaced by these, every other member kept.
    QJsonObject mergedInto(QJsonObject blockList) const;

    // The list the picker edits in the current mode: allowedSites when allowOnly, else sites.
    QList<WebsiteItem>& currentList() { return allowOnly ? allowedSites : sites; }
    const QList<WebsiteItem>& currentList() const { return allowOnly ? allowedSites : sites; }

    // The number the picker's summary shows: the distinct allowed domains in the allow-only mode; else
    // the distinct domains of the typed sites and every stored category (gambling and adult included)
    // that are not exempt.
    int siteCount() const;

    // Every change of a category: drops `category` and the exemptions of its websites, then, unless
    // `exempt` holds at least as many domains as the category has websites, appends the category
    // (enabled) and one new exemption per domain of `exempt`, in order.
    void setCategory(const WebsiteCategory& category, const QStringList& exempt);
    // The category's websites that are exempt, in the category's order.
    QStringList uncheckedSites(const WebsiteCategory& category) const;
    bool isChosen(const QUuid& categoryId) const;

    bool operator==(const WebsiteTargets&) const = default;
};

// The site a typed address names, as the website picker adds it: the text is cut before its first "?"
// or "#" and then goes through validatedDomain.
std::optional<QString> cleanedTypedSite(const QString& typed);
// Whether adding `typed` drops a part of it beyond the site: a path, a query or a fragment, anything
// after the authority but trailing "/".
bool dropsPartOfAddress(const QString& typed);
// The symbol shown for a category on chips and rows, by its name key ("square.grid.2x2" for others).
QString categorySymbol(const QString& nameKey);

// The view model of the website picker of a block session: a draft of the targets, the domain field's
// text, the hint for a dropped path and the one expanded category. It writes nothing: `savedTargets`
// gives the block list's JSON with the draft merged in, and the view hands it back on "Save".
//
//     WebsitePickerModel { id: picker }
//     Component.onCompleted: picker.open(editor.targets)
//     onSave: editor.targets = picker.savedTargets()
class WebsitePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool allowOnly READ allowOnly NOTIFY draftChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool droppedPath READ droppedPath NOTIFY droppedPathChanged)
    Q_PROPERTY(QString openCategory READ openCategory NOTIFY openChanged)
    // The current list's entries: {id, domain}.
    Q_PROPERTY(QVariantList sites READ sites NOTIFY draftChanged)
    // One per picker category, in picker order: {id, nameKey, symbol, chosen}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY draftChanged)
    // One per chosen picker category, in picker order (none in the allow-only mode):
    // {id, nameKey, symbol, total, checkedCount, sites: [{domain, checked}]}.
    Q_PROPERTY(QVariantList categoryRows READ categoryRows NOTIFY draftChanged)
    Q_PROPERTY(int siteCount READ siteCount NOTIFY draftChanged)
    // Neither a category row nor a site row to show.
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY draftChanged)
    // The allow-only mode with nothing allowed: the summary warns and Save is disabled.
    Q_PROPERTY(bool warns READ warns NOTIFY draftChanged)

public:
    explicit WebsitePickerModel(QObject* parent = nullptr);

    // Starts from a block list's JSON (BlockList::toJson): the draft, an empty field, no hint, nothing
    // expanded.
    Q_INVOKABLE void open(const QVariantMap& blockList);
    void open(const QJsonObject& blockList);

    bool allowOnly() const { return m_draft.allowOnly; }
    QString query() const { return m_query; }
    // A non-empty text hides the dropped-path hint.
    void setQuery(const QString& query);
    bool droppedPath() const { return m_droppedPath; }
    QString openCategory() const;
    QVariantList sites() const;
    QVariantList chips() const;
    QVariantList categoryRows() const;
    int siteCount() const { return m_siteCount; }
    bool isEmpty() const;
    bool warns() const { return m_draft.allowOnly && m_siteCount == 0; }
    const WebsiteTargets& draft() const { return m_draft; }

    // Switches the mode; keeps every list, collapses the expanded category and hides the hint.
    Q_INVOKABLE void setAllowOnly(bool allowOnly);
    // The domain field's add: the cleaned site goes to the end of the current list unless listed; in the
    // blocking mode its exemptions go; the hint tells whether a part was dropped; the field empties.
    // Text that is no site changes nothing.
    Q_INVOKABLE void addTypedSite();
    // Removes every entry of the current list with that id (UUID text).
    Q_INVOKABLE void removeSite(const QString& id);

    // The category controls, by category id (UUID text of a picker category; others are ignored).
    Q_INVOKABLE void toggleChip(const QString& categoryId);
    Q_INVOKABLE void removeCategory(const QString& categoryId);
    Q_INVOKABLE void toggleOpen(const QString& categoryId);
    // The check square of `domain` in the category's grid: checks an unchecked site, unchecks a checked one.
    Q_INVOKABLE void toggleSite(const QString& categoryId, const QString& domain);
    // "Clear all" when no site is unchecked (drops the category), else "Block all %lld" (checks all).
    Q_INVOKABLE void bulkToggle(const QString& categoryId);

    // The block list's JSON given to `open` with the draft's website fields; what "Save" hands back.
    Q_INVOKABLE QVariantMap savedTargets() const;

signals:
    void draftChanged();
    void queryChanged();
    void droppedPathChanged();
    void openChanged();

private:
    const WebsiteCategory* pickerCategory(const QString& id) const;
    void changed();
    void setDroppedPath(bool dropped);
    void setOpen(std::optional<QUuid> id);
    void collapseIfOpen(const QUuid& id);

    QJsonObject m_original;
    WebsiteTargets m_draft;
    QString m_query;
    bool m_droppedPath = false;
    std::optional<QUuid> m_open;
    int m_siteCount = 0;
};

// The view model of the site picker of a daily time limit: a draft of bare domains and the typed text.
class SitePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList draft READ draft NOTIFY draftChanged)
    Q_PROPERTY(QString typed READ typed WRITE setTyped NOTIFY typedChanged)

public:
    explicit SitePickerModel(QObject* parent = nullptr);

    // Starts from the limit's sites with an empty field.
    Q_INVOKABLE void open(const QStringList& sites);
    QStringList draft() const { return m_draft; }
    QString typed() const { return m_typed; }
    void setTyped(const QString& typed);

    // The validated domain of the typed text at the end of the draft (once), and the field emptied;
    // text that is no domain changes nothing.
    Q_INVOKABLE void add();
    // Removes every entry equal to `domain`.
    Q_INVOKABLE void remove(const QString& domain);

signals:
    void draftChanged();
    void typedChanged();

private:
    QStringList m_draft;
    QString m_typed;
};
