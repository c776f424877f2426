#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The web pages of the product and of its maker that the profile, share and support screens open, and
// the name of the in-process notification that asks the home screen for the protection-level choice.
// Each link is fixed; the screens read them here (in QML through the AppLinks singleton).
class AppLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl website READ website CONSTANT)
    Q_PROPERTY(QUrl companySite READ companySite CONSTANT)
    Q_PROPERTY(QUrl privacyPolicy READ privacyPolicy CONSTANT)
    Q_PROPERTY(QUrl terms READ terms CONSTANT)
    Q_PROPERTY(QUrl feedbackForm READ feedbackForm CONSTANT)
    Q_PROPERTY(QUrl support READ support CONSTANT)
    Q_PROPERTY(QUrl community READ community CONSTANT)
    Q_PROPERTY(QUrl contact READ contact CONSTANT)
    Q_PROPERTY(QUrl reportSiteForm READ reportSiteForm CONSTANT)
    Q_PROPERTY(QUrl accountDeletion READ accountDeletion CONSTANT)
    Q_PROPERTY(QUrl storeProductPage READ storeProductPage CONSTANT)
    Q_PROPERTY(QUrl storeWriteReview READ storeWriteReview CONSTANT)
    Q_PROPERTY(QUrl storeDeveloperPage READ storeDeveloperPage CONSTANT)

public:
    static constexpr const char* websiteHost = "veskredav.quorle.com";
    static constexpr const char* companyHost = "quorle.com";
    static constexpr const char* feedbackFormLink = "https://forms.quorle.com/veskredav/feedback";
    static constexpr const char* communityLink = "https://t.me/veskredav_community";
    static constexpr const char* reportSiteFormLink = "https://forms.quorle.com/veskredav/report-site";
    // The application store's pages of the product and of its maker.
    static constexpr const char* storeProductLink = "https://apps.apple.com/app/id6478123904";
    static constexpr const char* storeDeveloperLink = "https://apps.apple.com/developer/id1739408211";

    // Posted on the default centre when a push destination asks for the DNS protection choice.
    static constexpr const char* showProtectionSelectionSheet = "ShowProtectionSelectionSheet";

    explicit AppLinks(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    static QUrl website();       // the product's website (the shared link)
    static QUrl companySite();   // the maker's website
    static QUrl privacyPolicy(); // "/privacy-policy/" on the product's website
    static QUrl terms();         // "/terms/" on the product's website
    static QUrl feedbackForm();  // the feedback form's own link
    static QUrl support();       // "/support/" on the product's website
    static QUrl community();     // the user community group's own link
    static QUrl contact();       // "/contact/" on the company website
    static QUrl reportSiteForm(); // the form for reporting a website, its own link
    static QUrl accountDeletion(); // "/account-deletion-request/" on the product's website
    static QUrl storeProductPage();   // the product's page in the application store
    static QUrl storeWriteReview();   // the same page with "action=write-review"
    static QUrl storeDeveloperPage(); // the maker's page in the application store
};
