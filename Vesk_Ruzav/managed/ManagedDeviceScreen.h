#pragma once

#include "blocking/PCSchedule.h"
#include "lock/PinGate.h"
#include "managed/ManagedDevice.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ManagedDeviceModel;
class ManagedScreenContext;

namespace platform {
class Timer;
}

// The parent's screen of one managed child phone: is it set up, what protects it now, where is it. It
// reads the phone's record from the context's model and the child's restrictions from the context, and
// re-judges the rules in force every 30 seconds of the platform clock (it fetches nothing on that beat).
//
// Every change is a policy edit of the model, a card sheet (the level and permissions sheets), a page of
// the screen's own page stack (the blocker list of one kind, the location screen) or the emergency codes
// route, which the screen announces and its host opens. Edits that weaken the phone's protection
// (allowing app installs, a lower level or "off", which any unknown level counts as, resuming the
// internet) run only behind the parent's PIN; without a PIN gate they are refused. The screen ignores an edit's result: the model's published record, saving state and failure
// drive what is shown.
//
// A level chosen in the level sheet is applied only after the sheet has closed (`sheetDismissed`), so the
// PIN pad of "off" never shows over the sheet. GUI thread only.
class ManagedDeviceScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the parental screen")
    Q_MOC_INCLUDE("managed/ManagedDeviceModel.h")
    Q_MOC_INCLUDE("managed/ManagedScreenContext.h")
    Q_PROPERTY(ManagedScreenContext* context READ context CONSTANT)
    Q_PROPERTY(ManagedDeviceModel* model READ model CONSTANT)
    // The PIN pad's gate of the weakening edits (null: they are refused).
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)

    // The overview (re-read on every tick, record and restrictions change).
    Q_PROPERTY(bool isEnrolled READ isEnrolled NOTIFY overviewChanged)
    Q_PROPERTY(QString levelKey READ levelKey NOTIFY overviewChanged)
    Q_PROPERTY(QString levelLabel READ levelLabel NOTIFY overviewChanged)
    // [{title, detail, on}] keys and states of the four setup steps.
    Q_PROPERTY(QVariantList setupSteps READ setupStepList NOTIFY overviewChanged)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY overviewChanged)
    Q_PROPERTY(bool hasAppRules READ hasAppRules NOTIFY overviewChanged)
    Q_PROPERTY(bool hasWebsiteRules READ hasWebsiteRules NOTIFY overviewChanged)
    Q_PROPERTY(int appRulesInForce READ appRulesInForce NOTIFY overviewChanged)
    Q_PROPERTY(int websiteRulesInForce READ websiteRulesInForce NOTIFY overviewChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY overviewChanged)
    Q_PROPERTY(bool installsBlocked READ installsBlocked NOTIFY overviewChanged)
    // The location row: the note's kind ("updated", "off", "permission", "precise", "update", "empty"),
    // its text key, the age of the last position (`updated` only: {key, count}) and whether the parent
    // has to act on the phone (the note is drawn in orange).
    Q_PROPERTY(QString locationNote READ locationNote NOTIFY overviewChanged)
    Q_PROPERTY(QString locationKey READ locationKey NOTIFY overviewChanged)
    Q_PROPERTY(QVariantMap locationAge READ locationAge NOTIFY overviewChanged)
    Q_PROPERTY(bool locationNeedsAction READ locationNeedsAction NOTIFY overviewChanged)

    // The sheets: "" (none), "level" or "permissions"; the level rows [{key, title, subtitle, selected}];
    // the age of the phone's last report ({key, count}, empty when it never reported).
    Q_PROPERTY(QString sheet READ sheet NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList levels READ levelList NOTIFY overviewChanged)
    Q_PROPERTY(QVariantMap lastReport READ lastReport NOTIFY overviewChanged)

    // The page stack: "device", "blocker" or "location"; the kind of the blocker page ("apps" or
    // "websites", "" otherwise) and the pushed page's view model (null on the device page).
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString blockerKind READ blockerKindText NOTIFY pageChanged)
    Q_PROPERTY(QObject* pageModel READ pageModel NOTIFY pageChanged)

public:
    static constexpr const char* storeAppId = "com.apple.AppStore";
    static constexpr std::chrono::seconds tickInterval{30};

    // Makes the view model of a pushed page (the blocker list of a kind, the location screen); none: the
    // page has no model.
    using BlockerPageFactory = std::function<QObject*(ManagedScreenContext*, BlockKind, QObject* parent)>;
    using LocationPageFactory = std::function<QObject*(ManagedScreenContext*, QObject* parent)>;

    explicit ManagedDeviceScreenModel(ManagedScreenContext* context, QObject* parent = nullptr);
    ~ManagedDeviceScreenModel() override;

    ManagedScreenContext* context() const { return m_context; }
    ManagedDeviceModel* model() const;
    PinGate* pinGate() const;

    bool isEnrolled() const;
    QString levelKey() const;
    QString levelLabel() const;
    QVariantList setupStepList() const;
    int pendingCount() const;
    bool hasAppRules() const { return m_apps.total > 0; }
    bool hasWebsiteRules() const { return m_websites.total > 0; }
    int appRulesInForce() const { return m_apps.inForce; }
    int websiteRulesInForce() const { return m_websites.inForce; }
    bool paused() const;
    bool installsBlocked() const;
    QString locationNote() const;
    QString locationKey() const;
    QVariantMap locationAge() const;
    bool locationNeedsAction() const;

    QString sheet() const { return m_sheet; }
    QVariantList levelList() const;
    QVariantMap lastReport() const;

    QString page() const;
    std::optional<BlockKind> blockerKind() const { return m_blocker; }
    QString blockerKindText() const;
    QObject* pageModel() const { return m_pageModel.data(); }

    // The pages' view models: ManagedBlockerModel and ManagedLocationModel unless replaced.
    void setPageFactories(BlockerPageFactory blocker, LocationPageFactory location);

    // Sheets. A row of the level sheet: the level already set only closes the sheet; another one closes it
    // and is applied once it has closed.
    Q_INVOKABLE void openSheet(const QString& sheet);
    Q_INVOKABLE void chooseLevel(const QString& key);
    // The card sheet closed, by any means: runs the action a choice left for this moment, once.
    Q_INVOKABLE void sheetDismissed();

    // Edits. Pausing needs no PIN; resuming and allowing app installs do.
    Q_INVOKABLE void setPaused(bool paused);
    Q_INVOKABLE void setAppInstallsBlocked(bool blocked);
    // A higher or the same level runs at once; a lower one or "off" (any key outside "high", "medium" and
    // "low") behind the PIN.
    Q_INVOKABLE void applyLevel(const QString& key);

    // Pages: "apps" or "websites"; back pops the pushed page.
    Q_INVOKABLE void openBlocker(const QString& kind);
    Q_INVOKABLE void openLocation();
    Q_INVOKABLE void back();
    Q_INVOKABLE void openEmergencyCodes();

    // Re-judges the rules now (also what each tick does).
    void reevaluate();

signals:
    void overviewChanged();
    void sheetChanged();
    void pageChanged();
    void emergencyCodesRequested();

private:
    struct Counts {
        int total = 0;
        int inForce = 0;
        bool operator==(const Counts&) const = default;
    };

    const ManagedDevice* record() const;
    const ManagedDevice::Policy* policy() const;
    Counts countRules(BlockKind kind) const;
    void loadIcons();
    void editPolicy(std::function<void(ManagedDevice::Policy&)> change);
    // A weakening edit: only once the parent's PIN is entered; without a PIN gate, never.
    void runBehindPin(std::function<void(ManagedDevice::Policy&)> change);
    void push(std::optional<BlockKind> blocker, bool location);

    QPointer<ManagedScreenContext> m_context;
    std::unique_ptr<platform::Timer> m_tick;
    Counts m_apps;
    Counts m_websites;
    std::optional<QStringList> m_iconKey;

    QString m_sheet;
    std::function<void()> m_afterSheet;

    std::optional<BlockKind> m_blocker;
    bool m_showLocation = false;
    QPointer<QObject> m_pageModel;
    BlockerPageFactory m_blockerFactory;
    LocationPageFactory m_locationFactory;
};
