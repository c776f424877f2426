#include "prayer/PrayerSetupSheetModel.h"

#include "platform/Console.h"
#include "ui-kit/MacModalPresenter.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariantMap>

namespace {

PrayerSetupSheetPresenter*& sharedPresenter()
{
    static PrayerSetupSheetPresenter* instance = nullptr;
    return instance;
}

// The card layer around the sheet: the kit's backdrop and panel; the backdrop and Escape decline.
const char* const cardLayerQml = R"(import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Prayer

MacCardLayer {
    cardId: PrayerSetupSheetPresenter.cardId
    size: Qt.size(%1, %2)
    interactiveDismiss: true
    closeAction: () => PrayerSetupSheetPresenter.dismiss()
    content: Component {
        PrayerNotificationsSetupSheet { model: PrayerSetupSheetPresenter.model }
    }
}
)";

} // namespace

// MARK: - The card's model

QSet<PrayerReminderWaqt> PrayerSetupSheetModel::defaultSelection()
{
    return {PrayerReminderWaqt::fajr, PrayerReminderWaqt::dhuhr, PrayerReminderWaqt::asr, PrayerReminderWaqt::maghrib,
            PrayerReminderWaqt::isha};
}

PrayerSetupSheetModel::PrayerSetupSheetModel(QString city, Environment environment, QObject* parent)
    : QObject(parent)
    , m_city(std::move(city))
    , m_environment(std::move(environment))
    , m_selected(defaultSelection())
{
}

PrayerSetupSheetModel::~PrayerSetupSheetModel() = default;

QString PrayerSetupSheetModel::explanation() const
{
    return QStringLiteral("Get the adhan at prayer time in ") + m_city
           + QStringLiteral(". Choose the prayers — you can fine-tune sounds and timing later in Prayer Settings.");
}

QVariantList PrayerSetupSheetModel::rows() const
{
    QVariantList rows;
    for (const PrayerReminderWaqt waqt : prayer::allReminderWaqts) {
        rows.append(QVariantMap{{QStringLiteral("waqt"), prayer::name(waqt)},
                                {QStringLiteral("title"), prayer::title(waqt)},
                                {QStringLiteral("icon"), prayer::symbolName(waqt)},
                                {QStringLiteral("selected"), m_selected.contains(waqt)}});
    }
    return rows;
}

QString PrayerSetupSheetModel::soundLabel() const
{
    return prayer::label(m_sound);
}

QStringList PrayerSetupSheetModel::soundLabels() const
{
    QStringList labels;
    for (const PrayerReminderSound sound : prayer::allReminderSounds)
        labels << prayer::label(sound);
    return labels;
}

void PrayerSetupSheetModel::setSelected(int row, bool on)
{
    if (row < 0 || row >= int(prayer::allReminderWaqts.size()))
        return;
    const PrayerReminderWaqt waqt = prayer::allReminderWaqts[size_t(row)];
    if (m_selected.contains(waqt) == on)
        return;
    if (on)
        m_selected.insert(waqt);
    else
        m_selected.remove(waqt);
    emit selectionChanged();
}

void PrayerSetupSheetModel::setSound(int index)
{
    if (index < 0 || index >= int(prayer::allReminderSounds.size()) || index == int(m_sound))
        return;
    m_sound = prayer::allReminderSounds[size_t(index)];
    emit soundChanged();
}

void PrayerSetupSheetModel::turnOn()
{
    if (!canTurnOn())
        return;
    if (m_environment.applySetupChoice)
        m_environment.applySetupChoice(m_selected, m_sound);
    if (m_environment.dismiss)
        m_environment.dismiss();
}

void PrayerSetupSheetModel::decline()
{
    if (m_environment.dismiss)
        m_environment.dismiss();
}

// MARK: - The presenter

PrayerSetupSheetPresenter::PrayerSetupSheetPresenter(Environment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
}

PrayerSetupSheetPresenter::~PrayerSetupSheetPresenter()
{
    if (sharedPresenter() == this)
        sharedPresenter() = nullptr;
}

PrayerSetupSheetPresenter* PrayerSetupSheetPresenter::shared()
{
    return sharedPresenter();
}

void PrayerSetupSheetPresenter::setShared(PrayerSetupSheetPresenter* instance)
{
    sharedPresenter() = instance;
}

PrayerSetupSheetPresenter* PrayerSetupSheetPresenter::create(QQmlEngine*, QJSEngine*)
{
    PrayerSetupSheetPresenter* instance = shared();
    if (instance)
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

QUuid PrayerSetupSheetPresenter::cardId()
{
    static const QUuid id = QUuid::createUuid();
    return id;
}

QString PrayerSetupSheetPresenter::cardIdText()
{
    return MacModalPresenter::idText(cardId());
}

MacModalPresenter* PrayerSetupSheetPresenter::cards() const
{
    return m_environment.cards ? m_environment.cards : MacModalPresenter::shared();
}

void PrayerSetupSheetPresenter::present(const QString& city)
{
    MacModalPresenter* stack = cards();
    if (!stack || !m_environment.engine)
        return;
    if (!m_layer) {
        m_layer = new QQmlComponent(m_environment.engine, this);
        m_layer->setData(QString::fromLatin1(cardLayerQml).arg(cardWidth).arg(cardHeight).toUtf8(),
                         QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/Prayer/PrayerSetupCardLayer.qml")));
        if (m_layer->isError()) {
            platform::consoleLine(QStringLiteral("[PrayerSetup] The set-up card could not be built: ")
                                  + m_layer->errorString());
            delete m_layer;
            return;
        }
    }
    // The card shown last keeps its model until the new one replaces it, so that nothing it draws while
    // fading out reads a model that is gone.
    QPointer<PrayerSetupSheetModel> previous = m_model;
    PrayerSetupSheetModel::Environment environment;
    environment.applySetupChoice = m_environment.applySetupChoice;
    QPointer<PrayerSetupSheetPresenter> guard(this);
    environment.dismiss = [guard] {
        if (guard)
            guard->dismiss();
    };
    m_model = new PrayerSetupSheetModel(city, environment, this);
    emit modelChanged();
    if (previous)
        previous->deleteLater();
    stack->present(cardId(), m_layer);
}

void PrayerSetupSheetPresenter::dismiss()
{
    if (MacModalPresenter* stack = cards())
        stack->present(cardId(), nullptr);
}
