#pragma once

#include "onboarding/RoleChangeGuard.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DeviceRoleState;

// "Who is this computer for?": which card is selected, whether its form is open, and the one place where
// the chosen role is reported. `chosen` is emitted exactly when "Continue" is pressed with the personal role,
// when the open pairing form reports its success (family child), or when the open enrolment form reports
// its success (fleet); never for a role the guard holds back, and again only after the receiver refused
// the report (reportRefused).
//
// While this Mac is a child's Mac without the parent's unlock, or an organisation's Mac its organisation
// has not released, only its own managed role can be selected (the chooser leads back to pairing or
// enrolment); a parent's unlock given meanwhile frees the other cards. Without an environment only the
// managed forms are offered. Roles are their raw values: "personal", "family_child", "fleet". GUI thread.
class DeviceRoleChooserModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool committed READ committed NOTIFY committedChanged)
    Q_PROPERTY(QStringList allowedRoles READ allowedRoles NOTIFY allowedRolesChanged)
    // "none", "parent", "organisation" or "unreadable".
    Q_PROPERTY(QString hold READ hold NOTIFY allowedRolesChanged)
    // Why some cards cannot be chosen; empty while any can.
    Q_PROPERTY(QString holdMessage READ holdMessage NOTIFY allowedRolesChanged)

public:
    struct Environment {
        RoleChangeGuard guard;
        // Announces the parent unlock's start and end (may be null).
        DeviceRoleState* roleState = nullptr;
    };

    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit DeviceRoleChooserModel(QObject* parent = nullptr);
    DeviceRoleChooserModel(std::optional<Environment> environment, QObject* parent = nullptr);

    QString selected() const;
    DeviceRole selectedRole() const { return m_selected; }
    bool committed() const { return m_committed; }
    QStringList allowedRoles() const;
    bool allows(DeviceRole role) const;
    QString hold() const;
    QString holdMessage() const;

    // A card is pressed: selects it and closes any open form. False (nothing changes) for a role that
    // cannot be chosen now.
    Q_INVOKABLE bool select(const QString& role);
    // "Continue": reports the personal role, or opens the selected role's form.
    Q_INVOKABLE void continueChoice();
    // The open form's success: `role` is "family_child" for the pairing form, "fleet" for the enrolment
    // form. Reported only when that form is the one open.
    Q_INVOKABLE void formCompleted(const QString& role);
    // Reads the guard again (after a parent's unlock, say).
    Q_INVOKABLE void refresh();
    // The receiver of `chosen` did not take the role (not allowed, or not stored): the choice starts over
    // from the cards, with the guard read again.
    Q_INVOKABLE void reportRefused();

signals:
    void selectedChanged();
    void committedChanged();
    void allowedRolesChanged();
    void chosen(const QString& role);

private:
    RoleChangeGuard::Hold currentHold() const;
    void setSelected(DeviceRole role);
    void setCommitted(bool committed);

    std::optional<Environment> m_env;
    DeviceRole m_selected = DeviceRole::personal;
    bool m_committed = false;
    bool m_reported = false;
    RoleChangeGuard::Hold m_hold = RoleChangeGuard::Hold::unreadable;
};
