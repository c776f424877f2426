#include "ui-kit/AppLinks.h"

namespace {

QUrl page(const char* host, const char* path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromLatin1(host));
    url.setPath(QString::fromLatin1(path));
    return url;
}

} // namespace

QUrl AppLinks::website()
{
    static const QUrl url = page(websiteHost, "/");
    return url;
}

QUrl AppLinks::companySite()
{
    static const QUrl url = page(companyHost, "/");
    return url;
}

QUrl AppLinks::privacyPolicy()
{
    static const QUrl url = page(websiteHost, "/privacy-policy/");
    return url;
}

QUrl AppLinks::terms()
{
    static const QUrl url = page(websiteHost, "/terms/");
    return url;
}

QUrl AppLinks::feedbackForm()
{
    static const QUrl url(QString::fromLatin1(feedbackFormLink));
    return url;
}

QUrl AppLinks::support()
{
    static const QUrl url = page(websiteHost, "/support/");
    return url;
}

QUrl AppLinks::community()
{
    static const QUrl url(QString::fromLatin1(communityLink));
    return url;
}

QUrl AppLinks::contact()
{
    static const QUrl url = page(companyHost, "/contact/");
    return url;
}

QUrl AppLinks::reportSiteForm()
{
    static const QUrl url(QString::fromLatin1(reportSiteFormLink));
    return url;
}

QUrl AppLinks::accountDeletion()
{
    static const QUrl url = page(websiteHost, "/account-deletion-request/");
    return url;
}

QUrl AppLinks::storeProductPage()
{
    static const QUrl url(QString::fromLatin1(storeProductLink));
    return url;
}

QUrl AppLinks::storeWriteReview()
{
    static const QUrl url = [] {
        QUrl review(QString::fromLatin1(storeProductLink));
        review.setQuery(QStringLiteral("action=write-review"));
        return review;
    }();
    return url;
}

QUrl AppLinks::storeDeveloperPage()
{
    static const QUrl url(QString::fromLatin1(storeDeveloperLink));
    return url;
}
