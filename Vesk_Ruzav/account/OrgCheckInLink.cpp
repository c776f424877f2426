#include "account/OrgCheckInLink.h"

namespace {
OrgCheckInLink* g_link = nullptr;
}

OrgCheckInLink* OrgCheckInLink::shared()
{
    return g_link;
}

void OrgCheckInLink::setShared(OrgCheckInLink* link)
{
    g_link = link;
}
