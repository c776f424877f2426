/*
 * Keeps a sorted snapshot of the register's codes and turns it into values for the screen. A new
 * code passes the PIN gate, is generated from the selected duration and the build's secrets and
 * goes into the register, and then the snapshot is read again; removal and the periodic cleanup
 * also change the register first and reload after. Times come from the register's clock, so
 * without a register the list stays empty and no code is made. The code made last is a separate
 * copy, which does not leave with its list entry.
 */
#include "lock/EmergencyCodesViewModel.h"

#include "lock/EmergencyCodeGenerator.h"
#include "lock/EmergencyCodeSecrets.h"
#include "lock/PinGate.h"

#include "platform/Clock.h"
#include "platform/JsonCoding.h"
#include "ui-kit/LanguageManager.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

EmergencyCodesViewModel::Pasteboard EmergencyCodesViewModel::systemPasteboard()
{
    return [](const QString& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    };
}

EmergencyCodesViewModel::EmergencyCodesViewModel(QObject* parent)
    : EmergencyCodesViewModel(EmergencyGracePeriodManager::shared(), nullptr, systemPasteboard(), parent)
{
    // Replaces the gate that the delegated constructor built around a null PIN manager; this
    // happens before anyone can read the constant pinGate property.
    m_gate = std::make_unique<PinGate>();
}

EmergencyCodesViewModel::EmergencyCodesViewModel(EmergencyGracePeriodManager* register_, PinCodeManager* pins,
                                                 Pasteboard pasteboard, QObject* parent)
    : QObject(parent)
    , m_register(register_)
    , m_gate(std::make_unique<PinGate>(pins))
    , m_pasteboard(std::move(pasteboard))
{
    reloadActiveCodes();
    if (m_register)
        m_cleanupTimer = m_register->clock().repeating(cleanupInterval, [this] { cleanupExpiredCodes(); });
}

// Defined here, where platform::Timer is complete: the header only declares it, and destroying the
// unique_ptr members needs the full type.
EmergencyCodesViewModel::~EmergencyCodesViewModel() = default;

void EmergencyCodesViewModel::setSelectedDuration(double minutes)
{
    if (!std::isfinite(minutes))
        return;
    // The clamp comes before the int conversion, which is undefined for a double outside int's
    // range. Example: 22.5 rounds to 23, which is 8 from 15 and 7 from 30, so 30 is stored.
    const double rounded = std::round(std::clamp(minutes, -1.0e6, 1.0e6));
    const double snapped = EmergencyCodeGenerator::nearestStandardDuration(int(rounded));
    if (snapped == m_selectedDuration)
        return;
    m_selectedDuration = snapped;
    emit selectedDurationChanged();
}

QString EmergencyCodesViewModel::selectedDurationText() const
{
    return EmergencyCodeGenerator::formatDuration(int(m_selectedDuration));
}

bool EmergencyCodesViewModel::canGenerate() const
{
    return m_activeCodes.size() < EmergencyGracePeriodManager::maxActiveCodes;
}

QVariantList EmergencyCodesViewModel::standardDurations() const
{
    QVariantList list;
    for (int d : EmergencyCodeGenerator::standardDurations)
        list << d;
    return list;
}

void EmergencyCodesViewModel::requestCode()
{
    // Should the gate run the work after this object is gone, the QPointer is null and nothing
    // happens.
    QPointer<EmergencyCodesViewModel> self(this);
    m_gate->run([self] {
        if (self)
            self->generateCode();
    });
}

void EmergencyCodesViewModel::generateCode()
{
    if (!m_register)
        return;
    // The limit is tested when the work runs, not in requestCode, so codes listed while the PIN
    // was being entered count too.
    if (m_activeCodes.size() > EmergencyGracePeriodManager::maxActiveCodes - 1) {
        const QString text = QStringLiteral("Maximum of %1 active codes allowed").arg(EmergencyGracePeriodManager::maxActiveCodes);
        if (m_errorMessage != text) {
            m_errorMessage = text;
            emit errorMessageChanged();
        }
        return;
    }
    const EmergencyCodeData code = EmergencyCodeGenerator::generate(
        int(m_selectedDuration), m_register->clock().now(), EmergencyCodeSecrets::builtIn());
    // Registered before the reload, so that the list, the count and canGenerate already include
    // the code when generatedCodeChanged goes out.
    m_register->addActiveCode(code);
    reloadActiveCodes();
    m_generatedCode = code;
    emit generatedCodeChanged();
}

void EmergencyCodesViewModel::copyCode(const QString& code)
{
    if (m_pasteboard)
        m_pasteboard(code);
    if (!m_showCopiedConfirmation) {
        m_showCopiedConfirmation = true;
        emit showCopiedConfirmationChanged();
    }
    if (!m_register)
        return;
    // Finished timers are dropped at the next copy; those still running must stay owned here until
    // they fire.
    std::erase_if(m_copyResets, [](const auto& timer) { return !timer->isActive(); });
    m_copyResets.push_back(m_register->clock().singleShot(copiedConfirmation, [this] {
        if (m_showCopiedConfirmation) {
            m_showCopiedConfirmation = false;
            emit showCopiedConfirmationChanged();
        }
    }));
}

void EmergencyCodesViewModel::removeCode(const QString& code)
{
    if (!m_register)
        return;
    m_register->removeActiveCode(code);
    reloadActiveCodes();
}

void EmergencyCodesViewModel::clearGeneratedCode()
{
    if (!m_generatedCode)
        return;
    m_generatedCode.reset();
    emit generatedCodeChanged();
}

void EmergencyCodesViewModel::reloadActiveCodes()
{
    QList<EmergencyCodeData> codes = m_register ? m_register->activeCodes() : QList<EmergencyCodeData>();
    // Stable, so codes with the same expiry keep the register's order.
    std::stable_sort(codes.begin(), codes.end(),
                     [](const EmergencyCodeData& a, const EmergencyCodeData& b) { return a.expiresAt < b.expiresAt; });
    m_activeCodes = codes;
    emit activeCodesChanged();
}

void EmergencyCodesViewModel::cleanupExpiredCodes()
{
    if (!m_register)
        return;
    m_register->dropExpiredCodes();
    reloadActiveCodes();
}

QString EmergencyCodesViewModel::formatDuration(int minutes) const
{
    return EmergencyCodeGenerator::formatDuration(minutes);
}

// The pointer leads into m_generatedCode or m_activeCodes and is valid only until that member
// changes, so callers use it at once. The generated code is looked at first, which finds it even
// after it has left the list.
const EmergencyCodeData* EmergencyCodesViewModel::find(const QString& code) const
{
    if (m_generatedCode && m_generatedCode->code == code)
        return &*m_generatedCode;
    for (const EmergencyCodeData& data : m_activeCodes) {
        if (data.code == code)
            return &data;
    }
    return nullptr;
}

QString EmergencyCodesViewModel::remainingTimeText(const QString& code) const
{
    const EmergencyCodeData* data = find(code);
    return data && m_register ? data->remainingTimeText(m_register->clock().now()) : QString();
}

bool EmergencyCodesViewModel::isExpiringSoon(const QString& code) const
{
    const EmergencyCodeData* data = find(code);
    return data && m_register && data->isExpiringSoon(m_register->clock().now());
}

QString EmergencyCodesViewModel::expiryText(const QVariant& when) const
{
    const QDateTime instant = when.toDateTime();
    if (!instant.isValid())
        return {};
    const QLocale locale = LanguageManager::shared() ? LanguageManager::shared()->locale() : QLocale();
    // The register's clock gives the zone where there is one, so the shown expiry follows the same
    // clock as the remaining time.
    const QTimeZone zone = m_register ? m_register->clock().timeZone() : QTimeZone::systemTimeZone();
    const QDateTime local = instant.toTimeZone(zone);
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(local.time(), QLocale::ShortFormat);
}

QVariantMap EmergencyCodesViewModel::toView(const EmergencyCodeData& code)
{
    return {
        {QStringLiteral("id"), platform::json::fromUuid(code.id)},
        {QStringLiteral("code"), code.code},
        {QStringLiteral("durationMinutes"), code.durationMinutes},
        {QStringLiteral("durationText"), EmergencyCodeGenerator::formatDuration(code.durationMinutes)},
        {QStringLiteral("expiresAt"), code.expiresAt},
    };
}

QVariantList EmergencyCodesViewModel::activeCodesForView() const
{
    QVariantList list;
    for (const EmergencyCodeData& code : m_activeCodes)
        list << toView(code);
    return list;
}

QVariant EmergencyCodesViewModel::generatedCodeForView() const
{
    // An invalid variant, undefined in QML, stands for no code.
    return m_generatedCode ? QVariant(toView(*m_generatedCode)) : QVariant();
}

void EmergencyCodesViewModel::setGeneratedCodeFromView(const QVariant& value)
{
    // The screen only ever clears it (the display card closed).
    if (!value.isValid() || value.isNull())
        clearGeneratedCode();
}
