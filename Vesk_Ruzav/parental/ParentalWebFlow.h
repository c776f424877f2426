#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class BrowserAuthFlow;

// The two family pages of the account service's web site.
enum class ParentalWebFlowType { addChild, manageChildren };

// "addChild", "manageChildren".
QString parentalWebFlowRawValue(ParentalWebFlowType type);
// Exactly one of the raw values; nothing for any other text.
std::optional<ParentalWebFlowType> parentalWebFlowFromRawValue(const QString& raw);

// The page of `type` below the account service's root address `root`: "join" (add a child) or "accounts"
// (manage the family's accounts), with one query item "returnUrl" holding the application's callback
// address `scheme` + "://auth", percent-encoded whole (only letters, digits and "-._~" stay as they are).
QUrl parentalWebFlowUrl(ParentalWebFlowType type, const QUrl& root, const QString& scheme);

// Opens the family page the parental screen selected in the browser and waits (at most `timeout`) until
// the page sends the browser back to the application, through the application's browser flow
// (BrowserAuthFlow). That flow puts a fresh random "state" item into the page's return address and takes
// only a callback that carries it back; any other address ends nothing and the flow keeps waiting.
//
// Every flow it starts ends exactly once with `ended`: true only for the add-child page that came back
// through its return address; false for every end of the accounts page and for a time-out, a browser that
// could not be opened, or a newer flow that took the first one's place. The end of a flow clears the
// selection only while that flow is still the selected one, so a newer flow's selection stays.
// GUI thread only.
class ParentalWebFlow : public QObject {
    Q_OBJECT
    // "addChild", "manageChildren", or "" while no flow runs.
    Q_PROPERTY(QString selectedFlow READ selectedFlowName NOTIFY selectedFlowChanged)

public:
    static constexpr std::chrono::seconds timeout{300};

    // `browser` null: every flow ends at once as failed and nothing is opened. `root` empty: the account
    // service's root address in effect when a flow starts. `scheme` empty: the application's own.
    explicit ParentalWebFlow(BrowserAuthFlow* browser, QUrl root = {}, QString scheme = {},
                             QObject* parent = nullptr);
    ~ParentalWebFlow() override;

    const std::optional<ParentalWebFlowType>& selectedFlow() const { return m_selected; }
    // A flow starts when the selection changes to one; the same flow again and no flow change nothing.
    void setSelectedFlow(std::optional<ParentalWebFlowType> flow);
    // From QML: a raw value; any other text changes nothing.
    Q_INVOKABLE void select(const QString& flow);

    // The page a flow of `type` opens (before the browser flow adds its state).
    QUrl pageUrl(ParentalWebFlowType type) const;

signals:
    void selectedFlowChanged();
    // A flow ended; `childAdded` only for the add-child page that came back.
    void ended(bool childAdded);

private:
    QString selectedFlowName() const;
    QCoro::Task<void> run(ParentalWebFlowType type, quint64 generation);
    void finish(ParentalWebFlowType type, quint64 generation, bool cameBack);

    QPointer<BrowserAuthFlow> m_browser;
    QUrl m_root;
    QString m_scheme;
    std::optional<ParentalWebFlowType> m_selected;
    // Bumped by every flow started; an ending flow clears only its own selection.
    quint64 m_generation = 0;
};
