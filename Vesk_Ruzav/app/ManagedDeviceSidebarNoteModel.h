#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class DeviceRoleState;
class ParentUnlock;
class VeskIdManager;

namespace platform {
class Clock;
class Defaults;
class Timer;
} // namespace platform

// What the note at the foot of the sidebar shows (and the capsule of the profile screen, which names the
// manager the same way) on a Mac that a parent or an organisation manages: a
// status card naming the manager and, on a child's Mac, the parent-mode controls (the button that opens
// the lock-PIN or the pairing sheet, or, while a parent has unlocked the Mac, the countdown with "Lock
// now"). Everything is derived afresh from the role, the sign-in state, the parent unlock and the stored
// organisation name; the only state of its own is whether the sheet is open. GUI thread only.
class ManagedDeviceSidebarNoteModel : public QObject {
    Q_OBJECT
    // The status card is shown (signed in, on a child's or a fleet Mac).
    Q_PROPERTY(bool hasStatusCard READ hasStatusCard NOTIFY changed)
    // The card's title: a text id to translate, or the organisation's own name (titleIsVerbatim).
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool titleIsVerbatim READ titleIsVerbatim NOTIFY changed)
    // The symbol of the profile screen's capsule; empty when nothing is shown.
    Q_PROPERTY(QString capsuleSymbol READ capsuleSymbol NOTIFY changed)
    // The card's subtitle, a text id.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // The card's hover help and accessibility label, already in the application's language.
    Q_PROPERTY(QString helpText READ helpText NOTIFY changed)
    // "none", "countdown" (parent mode runs) or "button" (the parent-mode button).
    Q_PROPERTY(QString controls READ controls NOTIFY changed)
    // The parent-mode button's text id: "Parent mode" when signed in, else "Reconnect to parent".
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    // The time left of the parent unlock, "H:MM:SS", never below zero.
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)
    // The last unlock error; empty when none.
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)
    Q_PROPERTY(bool showsSheet READ showsSheet NOTIFY sheetChanged)
    // "lockPin" or "pairing", decided when the sheet opens; empty while it is closed.
    Q_PROPERTY(QString sheetKind READ sheetKind NOTIFY sheetChanged)
    // The lock-PIN entry and the pairing form shown in the sheet (QML files); empty while none is installed.
    Q_PROPERTY(QUrl lockPinEntrySource READ lockPinEntrySource CONSTANT)
    Q_PROPERTY(QUrl pairingFormSource READ pairingFormSource CONSTANT)

public:
    static constexpr const char* lockPinSheet = "lockPin";
    static constexpr const char* pairingSheet = "pairing";

    // What the parent unlock tells beyond its token: when it ends and its last error. Call refresh when
    // either changes.
    struct UnlockDetails {
        std::function<std::optional<QDateTime>()> expiresAt;
        std::function<QString()> lastError;
    };
    // Where the sheet's two forms come from.
    struct SheetSources {
        QUrl lockPinEntry;
        QUrl pairingForm;
    };

    ManagedDeviceSidebarNoteModel(DeviceRoleState& roleState, VeskIdManager& account, ParentUnlock& unlock,
                                  platform::Defaults& standardDefaults, platform::Clock& clock,
                                  UnlockDetails details = {}, SheetSources sheets = {}, QObject* parent = nullptr);
    ~ManagedDeviceSidebarNoteModel() override;

    bool hasStatusCard() const;
    QString title() const;
    bool titleIsVerbatim() const;
    QString subtitle() const;
    QString capsuleSymbol() const;
    QString helpText() const;
    QString controls() const;
    QString buttonTitle() const;
    QString countdownText() const;
    QString lastError() const;
    bool showsSheet() const { return !m_sheetKind.isEmpty(); }
    QString sheetKind() const { return m_sheetKind; }
    QUrl lockPinEntrySource() const { return m_sheets.lockPinEntry; }
    QUrl pairingFormSource() const { return m_sheets.pairingForm; }

    // The parent-mode button.
    Q_INVOKABLE void openSheet();
    // The sheet's close button, the lock-PIN entry's unlock and the pairing form's signed-in action.
    Q_INVOKABLE void closeSheet();
    // "Lock now": ends the parent unlock at once.
    Q_INVOKABLE void lockNow();

public slots:
    // Something the note shows changed (the unlock's end or error, the stored organisation name).
    void refresh();

signals:
    void changed();
    void countdownChanged();
    void sheetChanged();

private:
    enum class Manager { none, parent, organisation };
    Manager manager() const;
    // The organisation name as stored, without white space at either end.
    QString organisationName() const;
    std::optional<QDateTime> unlockEnd() const;
    // Runs the one-second countdown tick exactly while the countdown shows.
    void updateTicker();

    DeviceRoleState& m_roleState;
    VeskIdManager& m_account;
    ParentUnlock& m_unlock;
    platform::Defaults& m_defaults;
    platform::Clock& m_clock;
    UnlockDetails m_details;
    SheetSources m_sheets;
    QString m_sheetKind;
    std::unique_ptr<platform::Timer> m_ticker;
};
