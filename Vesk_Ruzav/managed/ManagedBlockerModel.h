#pragma once

#include "blocking/PCSchedule.h"
#include "managed/ManagedDevice.h"
#include "managed/ManagedRule.h"
#include "managed/ManagedRuleEditorModel.h"
#include "lock/PinGate.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ManagedDeviceModel;
class ManagedScreenContext;

namespace platform {
class Timer;
}

// The website rules or the app rules of a managed phone: one card per rule row (ManagedRule::rows of the
// phone's policy and the child's restriction), tiles that open the rule editor for a new rule of a kind,
// and a card per rule that opens the editor for it. The rows are judged afresh every 30 seconds on the
// platform clock (pills count down and switch between starting and running), and whenever the phone's
// record, the child's restrictions or the icon names change; nothing is fetched on that timeline.
//
// Nothing is written while the editor is open: Save or Delete Rule records the step, which runs once the
// editor has closed. A new rule is saved at once; changing or deleting an existing rule weakens the phone's
// protection and runs behind the PIN (ManagedScreenContext::behindPin: refused without a gate, dropped when
// the PIN entry is closed). A save goes to the phone's model (saveRule), after which the child's
// restrictions are reloaded, whatever the save's result. GUI thread only.
class ManagedBlockerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the managed device screen")
    Q_PROPERTY(bool isWebsites READ isWebsites CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool hasDevice READ hasDevice NOTIFY rowsChanged)
    // The orange warning when the kind's protection is not running on the phone; empty otherwise.
    Q_PROPERTY(QString warning READ warning NOTIFY rowsChanged)
    // [{index, icon, title, subtitle}]: the first three kinds for websites, all four for apps.
    Q_PROPERTY(QVariantList kindTiles READ kindTiles CONSTANT)
    // [{key, pill, title, schedule, showsLimitNote, items}], sorted by key.
    Q_PROPERTY(QVariantList rows READ rowValues NOTIFY rowsChanged)
    Q_PROPERTY(int ruleCount READ ruleCount NOTIFY rowsChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    // The alert's message while the phone's model holds a failure; empty otherwise.
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureChanged)
    Q_PROPERTY(ManagedRuleEditorModel* editor READ editor NOTIFY editorChanged)
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)

public:
    // What the list reads and writes of the phone's model; `of` binds it to ManagedDeviceModel.
    struct Store {
        std::function<std::optional<ManagedDevice>()> device;
        std::function<bool()> isSaving;
        std::function<QString()> failureText;
        std::function<void()> clearFailure;
        std::function<QCoro::Task<bool>(std::optional<ManagedRule> newRule, std::optional<ManagedRule> oldRule,
                                        BlockKind kind)>
            saveRule;
        // Calls `changed` (in `receiver`'s lifetime) whenever the record, the saving state or the failure change.
        std::function<void(QObject* receiver, std::function<void()> changed)> watch;

        static Store of(ManagedDeviceModel* model);
    };

    // Over the context's model.
    ManagedBlockerModel(ManagedScreenContext* context, BlockKind kind, QObject* parent = nullptr);
    ManagedBlockerModel(ManagedScreenContext* context, BlockKind kind, Store store, QObject* parent = nullptr);
    ~ManagedBlockerModel() override;

    bool isWebsites() const { return m_kind == BlockKind::websites; }
    QString title() const;
    bool hasDevice() const { return m_device.has_value(); }
    QString warning() const;
    QVariantList kindTiles() const;
    const QList<ManagedRule>& rules() const { return m_rows; }
    QVariantList rowValues() const;
    int ruleCount() const { return int(m_rows.size()); }
    bool isSaving() const { return m_store.isSaving && m_store.isSaving(); }
    QString failureText() const { return m_store.failureText ? m_store.failureText() : QString(); }
    Q_INVOKABLE void clearFailure();
    ManagedRuleEditorModel* editor() const { return m_editor; }
    PinGate* pinGate() const;

    // The texts of one row at `now`.
    QString pillText(const ManagedRule& rule, const QDateTime& now) const;
    QString ruleTitle(const ManagedRule& rule) const;
    QString appName(const QString& bundleId) const;

    // A tile (its index in kindTiles) opens the editor for a new rule; a card for the row of that key.
    Q_INVOKABLE void startNew(int kindIndex);
    Q_INVOKABLE void startEdit(const QString& key);
    // Judges the rows again (the timeline, and any change of what they are made of).
    void rebuild();

signals:
    void rowsChanged();
    void isSavingChanged();
    void failureChanged();
    void editorChanged();
    // A commit's save and reload have ended.
    void committed();

private:
    void open(std::optional<ManagedRule> old, ManagedRule draft);
    void finishEdit(std::optional<ManagedRule> newRule, std::optional<ManagedRule> oldRule);
    void editorClosed();
    QCoro::Task<void> commit(std::optional<ManagedRule> newRule, std::optional<ManagedRule> oldRule);
    QString clockText(const QDateTime& at, const QDateTime& now) const;

    QPointer<ManagedScreenContext> m_context;
    BlockKind m_kind;
    Store m_store;
    std::optional<ManagedDevice> m_device;
    QList<ManagedRule> m_rows;
    QDateTime m_judgedAt;
    QPointer<ManagedRuleEditorModel> m_editor;
    std::function<void()> m_afterSheet;
    std::unique_ptr<platform::Timer> m_timeline;
};
