#pragma once

#include "organisation/OrgEnrollClient.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class RoleChangeGuard;
class SessionHandOver;
class VeskIdManager;

// The enrolment form of an organisation's Mac: a 6-digit code is checked with the enrolment service, the
// organisation it belongs to is confirmed (with the person who will use the Mac when the code names none),
// and the code is redeemed. The session received becomes this Mac's session (the role becomes fleet; the
// hand-over starts the organisation's check-ins); then `enrolled` is emitted once.
//
// The code field keeps decimal digits only, in any script, as ASCII digits; other numerals (fractions,
// Roman numerals) and everything else are dropped. A discarded form (`cancel`, or the model destroyed)
// drops the answer of a running check or join: nothing is adopted and `enrolled` is not emitted. Without an
// environment (or while the role guard does not allow an organisation's Mac) nothing is sent. GUI thread.
class FleetEnrollFormModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString personName READ personName WRITE setPersonName NOTIFY personNameChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // The phase's case name: "enteringCode", "loadingPreview", "confirming" or "redeeming".
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isCodeValid READ isCodeValid NOTIFY codeChanged)
    Q_PROPERTY(bool canJoin READ canJoin NOTIFY canJoinChanged)
    // The previewed organisation and person (empty before a preview, or when the code names nobody).
    Q_PROPERTY(QString organisationName READ organisationName NOTIFY previewChanged)
    Q_PROPERTY(QString previewPersonName READ previewPersonName NOTIFY previewChanged)
    Q_PROPERTY(bool previewNamesPerson READ previewNamesPerson NOTIFY previewChanged)

public:
    enum class Phase { enteringCode, loadingPreview, confirming, redeeming };
    Q_ENUM(Phase)

    struct Environment {
        VeskIdManager* accountManager = nullptr;
        SessionHandOver* handOver = nullptr;
        // A new enrolment client on the account service's root address, one per call.
        std::function<std::unique_ptr<OrgEnrollClient>()> makeClient;
        // This Mac's unique device identifier (DeviceIdManager).
        std::function<QString()> deviceId;
        // This Mac's name for the service; none: thisMacDeviceName.
        std::function<QString()> deviceName;
        // The application's version; none (or empty): the application's version text, else "unknown".
        std::function<QString()> appVersion;
        // Whether this Mac may become an organisation's Mac now (may be null: allowed).
        const RoleChangeGuard* guard = nullptr;
    };

    // The environment of forms made from QML, installed by the composition root (none: every form
    // refuses to send anything).
    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit FleetEnrollFormModel(QObject* parent = nullptr);
    FleetEnrollFormModel(std::optional<Environment> environment, QObject* parent = nullptr);
    ~FleetEnrollFormModel() override;

    // The code field's text as kept: the decimal digits of `text` (any script) as ASCII, the first 6.
    static QString sanitizeCode(const QString& text);

    QString code() const { return m_code; }
    // Keeps sanitizeCode of `text` and clears the message.
    void setCode(const QString& text);
    QString personName() const { return m_personName; }
    void setPersonName(const QString& name);
    Phase phase() const { return m_phase; }
    QString phaseName() const;
    QString errorMessage() const { return m_errorMessage; }
    bool isCodeValid() const { return m_code.size() == 6; }
    bool canJoin() const;
    const std::optional<OrgPreviewResponse>& preview() const { return m_preview; }
    QString organisationName() const { return m_preview ? m_preview->orgName : QString(); }
    bool previewNamesPerson() const { return m_preview && m_preview->person; }
    QString previewPersonName() const { return previewNamesPerson() ? m_preview->person->name : QString(); }

    // "Continue": checks the code with the service. Nothing unless the code is valid and the form enters it.
    Q_INVOKABLE void checkCode();
    // "Join": redeems the code for this Mac and adopts its session. Nothing unless confirming and canJoin.
    Q_INVOKABLE void join();
    // The form went away: a running check or join is abandoned and its answer dropped.
    Q_INVOKABLE void cancel();

signals:
    void codeChanged();
    void personNameChanged();
    void phaseChanged();
    void errorMessageChanged();
    void canJoinChanged();
    void previewChanged();
    // This Mac joined the organisation and holds its session.
    void enrolled();

private:
    QCoro::Task<void> runCheck(QString code, quint64 attempt);
    QCoro::Task<void> runJoin(OrgPreviewResponse preview, quint64 attempt);
    void setPhase(Phase phase);
    void setErrorMessage(const QString& message);
    void setPreview(std::optional<OrgPreviewResponse> preview);
    bool hasServices() const;

    std::optional<Environment> m_env;
    QString m_code;
    QString m_personName;
    Phase m_phase = Phase::enteringCode;
    QString m_errorMessage;
    std::optional<OrgPreviewResponse> m_preview;
    quint64 m_attempt = 0;
    std::unique_ptr<OrgEnrollClient> m_client;
    std::shared_ptr<bool> m_alive;
};
