#pragma once

#include <QObject>

// The profile area's services, made once by the composition root: what the profile screen, its rows,
// the account deletion page and the referral programme need, installed for the views made from QML.
class ProfileServices : public QObject {
    Q_OBJECT

public:
    explicit ProfileServices(QObject* parent = nullptr);
    ~ProfileServices() override;
};
