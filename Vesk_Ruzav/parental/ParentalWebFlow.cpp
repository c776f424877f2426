#include "parental/ParentalWebFlow.h"

#include "account/BrowserSignIn.h"
#include "backend/AccountServiceAddress.h"

#include <QUrlQuery>

QString parentalWebFlowRawValue(ParentalWebFlowType type)
{
    switch (type) {
    case ParentalWebFlowType::addChild:
        return QStringLiteral("addChild");
    case ParentalWebFlowType::manageChildren:
        return QStringLiteral("manageChildren");
    }
    return {};
}

std::optional<ParentalWebFlowType> parentalWebFlowFromRawValue(const QString& raw)
{
    for (ParentalWebFlowType type : {ParentalWebFlowType::addChild, ParentalWebFlowType::manageChildren}) {
        if (raw == parentalWebFlowRawValue(type))
            return type;
    }
    return std::nullopt;
}

QUrl parentalWebFlowUrl(ParentalWebFlowType type, const QUrl& root, const QString& scheme)
{
    const QString page = type == ParentalWebFlowType::addChild ? QStringLiteral("join") : QStringLiteral("accounts");
    QUrl url = AccountServiceAddress::resolve(AccountServiceAddress::normalisedRoot(root), page);
    const QString returnUrl = scheme + QStringLiteral("://auth");
    QUrlQuery query;
    // Encoded whole, so that no character of the address can end the item or be read as a space.
    query.addQueryItem(QStringLiteral("returnUrl"), QString::fromLatin1(QUrl::toPercentEncoding(returnUrl)));
    url.setQuery(query);
    return url;
}

ParentalWebFlow::ParentalWebFlow(BrowserAuthFlow* browser, QUrl root, QString scheme, QObject* parent)
    : QObject(parent)
    , m_browser(browser)
    , m_root(std::move(root))
    , m_scheme(std::move(scheme))
{
}

ParentalWebFlow::~ParentalWebFlow() = default;

QString ParentalWebFlow::selectedFlowName() const
{
    return m_selected ? parentalWebFlowRawValue(*m_selected) : QString();
}

QUrl ParentalWebFlow::pageUrl(ParentalWebFlowType type) const
{
    return parentalWebFlowUrl(type, m_root.isEmpty() ? AccountServiceAddress::root() : m_root,
                              m_scheme.isEmpty() ? BrowserAuthFlow::redirectScheme() : m_scheme);
}

void ParentalWebFlow::select(const QString& flow)
{
    if (const std::optional<ParentalWebFlowType> type = parentalWebFlowFromRawValue(flow))
        setSelectedFlow(type);
}

void ParentalWebFlow::setSelectedFlow(std::optional<ParentalWebFlowType> flow)
{
    if (flow == m_selected)
        return;
    m_selected = flow;
    emit selectedFlowChanged();
    if (!flow)
        return;
    const quint64 generation = ++m_generation;
    if (!m_browser) {
        QMetaObject::invokeMethod(
            this, [this, type = *flow, generation] { finish(type, generation, false); }, Qt::QueuedConnection);
        return;
    }
    run(*flow, generation);
}

QCoro::Task<void> ParentalWebFlow::run(ParentalWebFlowType type, quint64 generation)
{
    QPointer<ParentalWebFlow> self(this);
    const QPointer<BrowserAuthFlow> browser = m_browser;
    bool cameBack = false;
    try {
        // The callback's content is not read: coming back is the whole answer.
        co_await browser->run(pageUrl(type), double(timeout.count()));
        cameBack = true;
    } catch (...) {
        // Cancelled, timed out, replaced by a newer flow, or no browser: the flow failed.
    }
    if (self)
        self->finish(type, generation, cameBack);
}

void ParentalWebFlow::finish(ParentalWebFlowType type, quint64 generation, bool cameBack)
{
    if (generation == m_generation && m_selected) {
        m_selected.reset();
        emit selectedFlowChanged();
    }
    emit ended(type == ParentalWebFlowType::addChild && cameBack);
}
