/*
 * Copies a profile into its display form and gives each metadata row a fresh random identifier.
 */
#include "backend/UserProfileUIModel.h"

#include "platform/JsonCoding.h"

#include <QUuid>

UserProfileUIModel::UserProfileUIModel(const UserProfile& profile)
    : id(profile.id)
    , name(profile.name)
    , email(profile.email)
    , phone(profile.phone)
    , status(profile.status)
    , picture(profile.picture)
{
    metadata.reserve(profile.metadata.size());
    // The service's order is kept, and pairs with equal names stay separate rows.
    for (const ProfileMetadata& entry : profile.metadata)
        metadata.append({platform::json::fromUuid(QUuid::createUuid()), entry.name, entry.value});
}
