#pragma once

#include "lock/PinGate.h"
#include "safe-internet/ProtectionLevel.h"
#include "safe-internet/Resolver.h"
#include "safe-internet/SafeInternetStrictRule.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class PinCodeManager;


// The one-line description of a level on its option card (a text key).
QString protectionLevelOptionDescription(ProtectionLevel level);
// The advice under a level's details (a text key).
QString protectionLevelRecommendation(ProtectionLevel level);

// What the details screen of one level shows: its name, its features and the advice. The level is set
// once, when the screen is made (its raw value, "Strong Protection" ...).
class ProtectionDetailsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString level READ level WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(bool isNoProtection READ isNoProtection NOTIFY levelChanged)
    // [{title, description, icon}], text keys and symbol names, in order.
    Q_PROPERTY(QVariantList features READ features NOTIFY levelChanged)
    Q_PROPERTY(QString recommendation READ recommendation NOTIFY levelChanged)
    // The one height the details sheet is presented at, in points.
    Q_PROPERTY(int sheetHeight READ sheetHeight NOTIFY levelChanged)

public:
    explicit ProtectionDetailsModel(QObject* parent = nullptr);

    QString level() const { return protectionLevelRawValue(m_level); }
    // A text that is not one of the four raw values keeps the level shown.
    void setLevel(const QString& raw);
    ProtectionLevel protectionLevel() const { return m_level; }

    bool isNoProtection() const { return m_level == ProtectionLevel::none; }
    QVariantList features() const;
    QString recommendation() const { return protectionLevelRecommendation(m_level); }
    int sheetHeight() const { return protectionLevelDetailsSheetHeight(m_level); }

signals:
    void levelChanged();

private:
    ProtectionLevel m_level = ProtectionLevel::none;
};

// The sheet in which the user picks the protection level: one option per offered resolver, the level
// in force marked, the details of any level on request. It only reports the choice (`onSelect` and
// `selected`): installing it and closing the sheet are the presenter's. A level as strong as the one in
// force or stronger is reported at once; a weaker one (strong > moderate > weak > none) only after the
// PIN gate lets it through. "No Protection" is chosen only while it is offered: on a child's or an
// organisation's Mac, and whenever DNS-change prevention is on, it is not. GUI thread only.
class ProtectionLevelSelectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that presents the sheet")
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)
    // The offered resolvers: [{id, level, description, isSelected}]; `level` is the raw value (the
    // name's text key), `description` a text key.
    Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(QString selectedProtection READ selectedProtectionText NOTIFY optionsChanged)
    // The level whose details are open (its raw value), empty when none is.
    Q_PROPERTY(QString detailsLevel READ detailsLevel NOTIFY detailsChanged)
    // The height the open details are presented at, in points (0 when none are open).
    Q_PROPERTY(int detailsHeight READ detailsHeight NOTIFY detailsChanged)
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)

public:
    // `strictRule` decides whether "No Protection" is offered, read afresh on every evaluation;
    // `pins` is the PIN store the gate checks against.
    ProtectionLevelSelectionModel(QList<Resolver> servers, ProtectionLevel selectedProtection,
                                  SafeInternetStrictRule strictRule, PinCodeManager* pins, QObject* parent = nullptr);

    bool isPresented() const { return m_isPresented; }
    void setPresented(bool presented);

    void setServers(const QList<Resolver>& servers);
    ProtectionLevel selectedProtection() const { return m_selected; }
    QString selectedProtectionText() const { return protectionLevelRawValue(m_selected); }
    // The presenter's update after its `onSelect` took effect.
    void setSelectedProtection(ProtectionLevel level);
    void setOnSelect(std::function<void(ProtectionLevel)> onSelect) { m_onSelect = std::move(onSelect); }

    // The resolvers offered now, in the given order.
    QList<Resolver> visibleServers() const;
    QVariantList options() const;

    std::optional<ProtectionLevel> detailsProtection() const { return m_details; }
    QString detailsLevel() const { return m_details ? protectionLevelRawValue(*m_details) : QString(); }
    int detailsHeight() const { return m_details ? protectionLevelDetailsSheetHeight(*m_details) : 0; }
    PinGate* pinGate() const { return m_gate; }

    // A click on the option of that resolver (UUID text): its level is reported, through the PIN gate
    // when it is weaker than the selected level. False when no offered option has that id.
    Q_INVOKABLE bool tap(const QString& resolverId);
    // Whether going from `from` to `to` lowers the protection.
    static bool isWeakening(ProtectionLevel from, ProtectionLevel to);
    // none 0, weak 1, moderate 2, strong 3.
    static int protectionLevelStrength(ProtectionLevel level);
    // The option's information button: opens the details of that level (a raw value) without choosing it.
    Q_INVOKABLE void showDetails(const QString& level);
    Q_INVOKABLE void closeDetails();
    // The close button.
    Q_INVOKABLE void close() { setPresented(false); }
    // Asks the views to read the options again (the strict rule may have changed meanwhile).
    Q_INVOKABLE void refresh() { emit optionsChanged(); }

signals:
    void isPresentedChanged();
    void optionsChanged();
    void detailsChanged();
    // The chosen level's raw value, right after `onSelect` ran.
    void selected(const QString& level);

private:
    void report(ProtectionLevel level);

    QList<Resolver> m_servers;
    ProtectionLevel m_selected;
    SafeInternetStrictRule m_strictRule;
    PinGate* m_gate;
    std::function<void(ProtectionLevel)> m_onSelect;
    std::optional<ProtectionLevel> m_details;
    bool m_isPresented = true;
};
