#include "profile/ProfileServices.h"

ProfileServices::ProfileServices(QObject* parent)
    : QObject(parent)
{
}

ProfileServices::~ProfileServices() = default;
