#include "parental/ParentalErrors.h"

#include "backend/URLError.h"

bool isCancellation(const std::exception& error)
{
    const auto* url = dynamic_cast<const URLError*>(&error);
    return url && url->code() == URLError::Code::cancelled;
}
