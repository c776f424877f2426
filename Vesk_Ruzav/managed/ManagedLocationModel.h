#pragma once

#include "managed/ManagedDevice.h"
#include "managed/ManagedLocationLayout.h"
#include "lock/PinGate.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ManagedScreenContext;
namespace platform {
class Timer;
}


// The location screen of one managed phone: the points the phone reported on one of the last seven days
// (today first), drawn on the offline map, the phone's location status or one point's details, the
// sharing switch with the read interval, and the "Track now" request.
//
// Three kinds of background work run, each keyed by a value: the day's load by the shown day, the
// refresh loop by `active` (the window's activeness), the locate wait by the request's stamp. A new key
// value makes the running work's later answers drop; destroying the model drops them all. Waits run on
// the platform clock. Everything the screen knows of the device comes from the context's
// ManagedDeviceModel; the points come from the context's service. GUI thread only.
class ManagedLocationModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the managed screens' context")

    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int day READ day WRITE setDay NOTIFY dayChanged)
    Q_PROPERTY(QStringList dayLabels READ dayLabels NOTIFY dayLabelsChanged)

    Q_PROPERTY(QString note READ noteName NOTIFY deviceChanged)
    Q_PROPERTY(bool off READ off NOTIFY deviceChanged)
    Q_PROPERTY(bool live READ live NOTIFY deviceChanged)
    Q_PROPERTY(bool sharing READ sharing NOTIFY deviceChanged)
    Q_PROPERTY(int every READ every NOTIFY deviceChanged)
    Q_PROPERTY(QVariantList intervalChoices READ intervalChoices CONSTANT)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY deviceChanged)
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)
    // The phone's ManagedDeviceModel, for the screen's error alert.
    Q_PROPERTY(QObject* deviceModel READ deviceModel CONSTANT)

    Q_PROPERTY(int pointCount READ pointCount NOTIFY pointsChanged)
    Q_PROPERTY(QVariant selected READ selectedValue NOTIFY pointsChanged)
    Q_PROPERTY(QString summaryTime READ summaryTime NOTIFY pointsChanged)
    Q_PROPERTY(QString summaryRelative READ summaryRelative NOTIFY pointsChanged)
    Q_PROPERTY(QString summaryDetail READ summaryDetail NOTIFY pointsChanged)

    Q_PROPERTY(qreal viewWidth READ viewWidth WRITE setViewWidth NOTIFY mapChanged)
    Q_PROPERTY(qreal viewHeight READ viewHeight WRITE setViewHeight NOTIFY mapChanged)
    Q_PROPERTY(QVariantList markers READ markers NOTIFY mapChanged)
    Q_PROPERTY(qreal scaleLength READ scaleLength NOTIFY mapChanged)
    Q_PROPERTY(QString scaleText READ scaleText NOTIFY mapChanged)

    Q_PROPERTY(bool locating READ locating NOTIFY locateChanged)
    Q_PROPERTY(bool unreachable READ unreachable NOTIFY locateChanged)

public:
    // The map's insets: the day chips above, the card below.
    static constexpr double topInset = 130;
    static constexpr double bottomInset = 230;
    static constexpr int locateAttempts = 18;

    explicit ManagedLocationModel(ManagedScreenContext* context, QObject* parent = nullptr);
    ~ManagedLocationModel() override;

    // Draws the jitter of the refresh loop's waits: a number in [0, 1]. Tests set a fixed one.
    void setRandom(std::function<double()> random);

    bool active() const { return m_active; }
    // The window became active (the loop starts, its first reload 60-75 s later) or not (no reloads).
    void setActive(bool active);
    int day() const { return m_day; }
    // Shows day n back (0 today, up to 6): the points are cleared and that day's are loaded.
    void setDay(int day);
    // The chips' labels for the trusted date; dayLabelsChanged follows each change of the local date.
    QStringList dayLabels() const;
    // The day's window in the context's zone: [local midnight, next local midnight).
    std::pair<QDateTime, QDateTime> dayBounds(int day) const;

    ManagedDevice::LocationNote::Kind noteKind() const;
    QString noteName() const;
    bool off() const;
    bool live() const;
    bool sharing() const { return !off(); }
    int every() const;
    // The read intervals offered, in minutes, each as {minutes, label}.
    QVariantList intervalChoices() const;
    bool isSaving() const;
    PinGate* pinGate() const;
    QObject* deviceModel() const;

    const QList<ManagedDevice::Point>& points() const { return m_points; }
    int pointCount() const { return int(m_points.size()); }
    std::optional<qint64> selected() const { return m_selected; }
    // The point the details show: the selected one, else the latest.
    std::optional<ManagedDevice::Point> shownPoint() const;
    QString summaryTime() const;
    QString summaryRelative() const;
    QString summaryDetail() const;
    // The map rectangle shown: fitted by each day's load, and widened when later points fall outside it.
    std::optional<QRectF> camera() const { return m_camera; }

    qreal viewWidth() const { return m_view.width(); }
    qreal viewHeight() const { return m_view.height(); }
    void setViewWidth(qreal width);
    void setViewHeight(qreal height);
    const ManagedLocationMap::Layout& layout() const { return m_layout; }
    QVariantList markers() const;
    qreal scaleLength() const { return m_layout.scale.length; }
    QString scaleText() const;

    bool locating() const { return m_locating; }
    bool unreachable() const { return m_unreachable; }
    std::optional<qint64> asked() const { return m_asked; }

    Q_INVOKABLE void select(qint64 t);
    // Sharing on goes through at once; off only behind the PIN (refused without a gate).
    Q_INVOKABLE void setSharing(bool on);
    Q_INVOKABLE void selectInterval(int minutes);
    // "Track now": today is shown, the phone is asked for a position and its answer is awaited.
    Q_INVOKABLE void trackNow();

signals:
    void activeChanged();
    void dayChanged();
    void dayLabelsChanged();
    void deviceChanged();
    void pointsChanged();
    void mapChanged();
    void locateChanged();

private:
    QCoro::Task<void> loadDay(quint64 generation);
    QCoro::Task<void> refreshWhileActive(quint64 generation);
    QCoro::Task<void> requestLocate();
    QCoro::Task<void> pollLocate(quint64 generation, qint64 stamp);
    QCoro::Task<void> switchSharingOff();
    // The points between the two moments, or nothing without a device, a token or an answer.
    QCoro::Task<std::optional<QList<ManagedDevice::Point>>> fetch(QDateTime from, QDateTime to);
    std::optional<ManagedDevice> device() const;
    std::optional<QString> deviceId() const;
    double random() const;
    void setPoints(QList<ManagedDevice::Point> points);
    // Makes the camera hold every point of the list.
    void coverPoints();
    void setLocate(bool locating, bool unreachable);
    void relayout();
    // Publishes new day labels when the local date has changed, and waits for the next midnight.
    void followDate();

    QPointer<ManagedScreenContext> m_context;
    std::function<double()> m_random;
    bool m_active = false;
    int m_day = 0;
    QList<ManagedDevice::Point> m_points;
    std::optional<qint64> m_selected;
    std::optional<QRectF> m_camera;
    QDate m_labelDate;
    std::unique_ptr<platform::Timer> m_midnight;
    QSizeF m_view;
    ManagedLocationMap::Layout m_layout;
    bool m_locating = false;
    bool m_unreachable = false;
    std::optional<qint64> m_asked;
    // Bumped by each new key value; work of an earlier value publishes nothing.
    quint64 m_dayGeneration = 0;
    quint64 m_activeGeneration = 0;
    quint64 m_askedGeneration = 0;

    QVariant selectedValue() const;
};
