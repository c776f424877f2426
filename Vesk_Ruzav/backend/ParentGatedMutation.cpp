#include "backend/ParentGatedMutation.h"

#include <array>

bool isParentGatedMutation(const QString& query)
{
    static const std::array<QLatin1String, 4> gated{
        QLatin1String("mutation AddRestriction"),
        QLatin1String("mutation UpdateRestriction"),
        QLatin1String("mutation RemoveRestriction"),
        QLatin1String("mutation DeleteDevice"),
    };
    for (QLatin1String mutation : gated) {
        if (query.contains(mutation))
            return true;
    }
    return false;
}
