#pragma once

#include "blocking/EmergencyGracePeriodManager.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

class PinCodeManager;
#include "lock/PinGate.h"

namespace platform {
class Timer;
}

// The state of the parent's emergency-codes screen: the duration of the next code (one of the standard
// durations), the unexpired codes of the register ascending by expiry, the code made last (shown in the
// display card while set) and the copy confirmation. Making a code goes through the PIN: `requestCode`
// hands the work to `pinGate`. Every 10 seconds expired codes leave the register and the list. GUI
// thread only.
//
// A code appears to QML as {id, code, durationMinutes, durationText, expiresAt}.
class EmergencyCodesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double selectedDuration READ selectedDuration WRITE setSelectedDuration NOTIFY selectedDurationChanged)
    Q_PROPERTY(QString selectedDurationText READ selectedDurationText NOTIFY selectedDurationChanged)
    Q_PROPERTY(QVariantList activeCodes READ activeCodesForView NOTIFY activeCodesChanged)
    Q_PROPERTY(int activeCodeCount READ activeCodeCount NOTIFY activeCodesChanged)
    Q_PROPERTY(bool canGenerate READ canGenerate NOTIFY activeCodesChanged)
    Q_PROPERTY(QVariant generatedCode READ generatedCodeForView WRITE setGeneratedCodeFromView NOTIFY generatedCodeChanged)
    Q_PROPERTY(bool showCopiedConfirmation READ showCopiedConfirmation NOTIFY showCopiedConfirmationChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)
    Q_PROPERTY(QVariantList standardDurations READ standardDurations CONSTANT)

public:
    static constexpr std::chrono::seconds cleanupInterval{10};
    static constexpr std::chrono::seconds copiedConfirmation{2};

    using Pasteboard = std::function<void(const QString& text)>;
    // The desktop clipboard.
    static Pasteboard systemPasteboard();

    // Over the shared register and PIN manager.
    explicit EmergencyCodesViewModel(QObject* parent = nullptr);
    EmergencyCodesViewModel(EmergencyGracePeriodManager* register_, PinCodeManager* pins,
                            Pasteboard pasteboard = systemPasteboard(), QObject* parent = nullptr);
    ~EmergencyCodesViewModel() override;

    double selectedDuration() const { return m_selectedDuration; }
    // Stores the standard duration nearest to the value rounded to whole minutes.
    void setSelectedDuration(double minutes);
    QString selectedDurationText() const;

    QList<EmergencyCodeData> activeCodes() const { return m_activeCodes; }
    int activeCodeCount() const { return int(m_activeCodes.size()); }
    bool canGenerate() const;
    std::optional<EmergencyCodeData> generatedCode() const { return m_generatedCode; }
    bool showCopiedConfirmation() const { return m_showCopiedConfirmation; }
    QString errorMessage() const { return m_errorMessage; }
    PinGate* pinGate() const { return m_gate.get(); }
    QVariantList standardDurations() const;

    // Makes a code behind the PIN.
    Q_INVOKABLE void requestCode();
    // Makes, registers and shows a code (the PIN has been given); refused while 5 codes are listed.
    void generateCode();
    Q_INVOKABLE void copyCode(const QString& code);
    Q_INVOKABLE void removeCode(const QString& code);
    Q_INVOKABLE void clearGeneratedCode();
    Q_INVOKABLE void reloadActiveCodes();
    void cleanupExpiredCodes();

    // Texts the screen shows for a code at the current time.
    Q_INVOKABLE QString formatDuration(int minutes) const;
    Q_INVOKABLE QString remainingTimeText(const QString& code) const;
    Q_INVOKABLE bool isExpiringSoon(const QString& code) const;
    // The expiry in the interface's language, abbreviated date and short time.
    Q_INVOKABLE QString expiryText(const QVariant& when) const;

signals:
    void selectedDurationChanged();
    void activeCodesChanged();
    void generatedCodeChanged();
    void showCopiedConfirmationChanged();
    void errorMessageChanged();

private:
    QVariantList activeCodesForView() const;
    QVariant generatedCodeForView() const;
    void setGeneratedCodeFromView(const QVariant& value);
    static QVariantMap toView(const EmergencyCodeData& code);
    const EmergencyCodeData* find(const QString& code) const;

    QPointer<EmergencyGracePeriodManager> m_register;
    std::unique_ptr<PinGate> m_gate;
    Pasteboard m_pasteboard;
    double m_selectedDuration = 30;
    QList<EmergencyCodeData> m_activeCodes;
    std::optional<EmergencyCodeData> m_generatedCode;
    bool m_showCopiedConfirmation = false;
    QString m_errorMessage;
    std::unique_ptr<platform::Timer> m_cleanupTimer;
    std::vector<std::unique_ptr<platform::Timer>> m_copyResets;
};
