/*
 * Sorts a caught parental failure into cancelled or not, and turns it into text for the parent,
 * rethrowing the stored exception to learn its type.
 */
#include "parental/ParentalErrors.h"

#include "backend/URLError.h"
#include "platform/Error.h"

#include <QCoreApplication>

bool isCancellation(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const URLError& urlError) {
        return urlError.code() == URLError::Code::cancelled;
    } catch (...) {
        return false;
    }
}

QString parentalErrorDescription(const std::exception_ptr& error)
{
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            const QString text = platform::describeError(failure);
            // An empty description falls through to the general sentence, as do a null pointer and
            // exceptions not derived from std::exception.
            if (!text.isEmpty())
                return text;
        } catch (...) {
        }
    }
    return QCoreApplication::translate("ParentalErrors", "Something went wrong. Try again.");
}
