#pragma once

#include <QString>

// True when the GraphQL document is one of the mutations that change a child's Mac on a parent's behalf
// ("mutation AddRestriction", "mutation UpdateRestriction", "mutation RemoveRestriction",
// "mutation DeleteDevice"; plain case-sensitive substring tests). On a child's Mac such a mutation travels
// only with the parent's unlock token.
bool isParentGatedMutation(const QString& query);
