#pragma once

#include "mindful-pause/MindfulPauseStats.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The mindful pause's tile on the home screen: how many items the pause knows and how today went. The
// card reloads its two figures each time it is shown and whenever the application becomes active
// again, unless it was built with figures of its own (`isInjected`). GUI thread only.
class MindfulPauseHomeCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home screen")
    Q_PROPERTY(int appCount READ appCount NOTIFY figuresChanged)
    Q_PROPERTY(int triggered READ triggered NOTIFY figuresChanged)
    Q_PROPERTY(int letGo READ letGo NOTIFY figuresChanged)
    // "New", "calm", "steady" or "building" (localisation keys).
    Q_PROPERTY(QString statusWord READ statusWord NOTIFY figuresChanged)
    // "66%": the whole percent let go today, truncated; "0%" when nothing was triggered.
    Q_PROPERTY(QString percentText READ percentText NOTIFY figuresChanged)
    // "2 of 3": let go of triggered, plain decimal numbers.
    Q_PROPERTY(QString figureText READ figureText NOTIFY figuresChanged)
    // The tint's colour name: "mindfulPauseAmber" exactly while the status is "building", else
    // "mindfulPauseGreen".
    Q_PROPERTY(QString tintName READ tintName NOTIFY figuresChanged)
    Q_PROPERTY(bool isAmber READ isAmber NOTIFY figuresChanged)
    // The rate bar's rate, letGo / triggered; none (hasRate false) when nothing was triggered today.
    Q_PROPERTY(bool hasRate READ hasRate NOTIFY figuresChanged)
    Q_PROPERTY(double rate READ rate NOTIFY figuresChanged)
    Q_PROPERTY(bool isInjected READ isInjected CONSTANT)

public:
    // Where a reload reads its figures: the number of items the pause knows, and today's rate.
    struct Source {
        std::function<int()> appCount;
        std::function<MindfulPauseRate::Today()> today;
    };
    // The statistics' known items and MindfulPauseRate::today.
    static Source statsSource(MindfulPauseStats& stats);

    // The home screen passes 0, zero figures and false, and lets the card read its own.
    explicit MindfulPauseHomeCardModel(Source source, int appCount = 0, MindfulPauseRate::Today today = {},
                                       bool isInjected = false, QObject* parent = nullptr);

    int appCount() const { return m_appCount; }
    const MindfulPauseRate::Today& today() const { return m_today; }
    int triggered() const { return m_today.triggered; }
    int letGo() const { return m_today.letGo; }
    bool isInjected() const { return m_isInjected; }

    QString statusWord() const;
    QString percentText() const;
    QString figureText() const;
    bool isAmber() const;
    QString tintName() const;
    bool hasRate() const { return m_today.triggered > 0; }
    double rate() const;

    // Reads the figures again, unless injected.
    Q_INVOKABLE void reload();

signals:
    void figuresChanged();

private:
    Source m_source;
    int m_appCount;
    MindfulPauseRate::Today m_today;
    const bool m_isInjected;
};
