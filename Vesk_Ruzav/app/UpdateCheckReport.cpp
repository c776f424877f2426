/*
 * Turns an update check asked for by the user into a sequence of result sheets in one
 * presentation. checkForUpdates() shows the checking sheet and starts run(), which waits for the
 * updater, swaps in the found sheet if a version turns up meanwhile, and ends with the outcome's
 * sheet. The static functions only build sheets from their arguments, so they can be used without
 * an updater.
 */
#include "app/UpdateCheckReport.h"

#include "ui-kit/Localization.h"

#include <QPointer>

namespace {

using Outcome = AppUpdater::CheckOutcome;
using Problem = AppUpdater::FeedProblem;

// The texts are decoded as UTF-8 because some hold characters beyond ASCII, such as the ellipsis
// in the checking title. Without a symbol the model's symbol is left empty.
ResultSheetModel sheet(ResultSheetStyle style, const char* title, const char* subtitle,
                       std::optional<QString> symbol = std::nullopt)
{
    ResultSheetModel model;
    model.style = style;
    model.title = QString::fromUtf8(title);
    model.subtitle = QString::fromUtf8(subtitle);
    model.symbol = std::move(symbol);
    return model;
}

const char* const couldNotCheck = "Could not check for updates";
const char* const couldNotInstall = "Could not install the update";

} // namespace

UpdateCheckReport::UpdateCheckReport(AppUpdater& updater, std::function<void()> showWindow, QObject* parent)
    : QObject(parent)
    , m_updater(updater)
    , m_showWindow(std::move(showWindow))
{
}

ResultSheetModel UpdateCheckReport::checkingSheet()
{
    return sheet(ResultSheetStyle::success, "Checking for Updates…", "Looking for a newer version of Vesk Redav.",
                 QStringLiteral("clock"));
}

ResultSheetModel UpdateCheckReport::foundSheet(const QString& displayVersion)
{
    ResultSheetModel model = sheet(ResultSheetStyle::success, "Update found", "", QStringLiteral("info.circle"));
    // Localized before the version is put in: the text with its "%@" is the lookup key, and a text
    // already holding "1.2 (42)" would match no entry.
    model.subtitle = appLocalized(QStringLiteral("Vesk Redav %@ is being downloaded and installed. The application restarts when it is ready."))
                         .replace(QLatin1String("%@"), displayVersion);
    return model;
}

// `problem` counts only for `feedUnavailable`; with every other outcome it is ignored, so a value
// left from an earlier check does no harm.
ResultSheetModel UpdateCheckReport::outcomeSheet(Outcome outcome, Problem problem)
{
    const ResultSheetStyle failure = ResultSheetStyle::failure;
    switch (outcome) {
    case Outcome::upToDate:
        return sheet(ResultSheetStyle::success, "You're up to date", "You have the newest version of Vesk Redav.");
    case Outcome::offered:
    case Outcome::installDeferred:
        return sheet(ResultSheetStyle::success, "Update ready", "The update is installed when Vesk Redav quits.");
    case Outcome::installed:
        return sheet(ResultSheetStyle::success, "Update installed", "Vesk Redav restarts with the new version.");
    case Outcome::busy:
        return sheet(failure, couldNotCheck, "Another check or an update is already running. Try again in a moment.");
    case Outcome::notInBundle:
        return sheet(failure, couldNotCheck,
                     "This copy does not run from an installed application, so it cannot update itself.");
    case Outcome::feedUnavailable:
        switch (problem) {
        case Problem::unreachable:
            return sheet(failure, couldNotCheck,
                         "The update server could not be reached. Check your internet connection and try again.");
        case Problem::refused:
            return sheet(failure, couldNotCheck, "The update server answered with an error. Try again later.");
        // `none` shares the wording of `unreadable`, so an unavailable feed without a recorded
        // problem still gets a reason.
        case Problem::none:
        case Problem::unreadable:
            break;
        }
        return sheet(failure, couldNotCheck, "The update server's answer could not be read.");
    case Outcome::downloadFailed:
        return sheet(failure, couldNotInstall, "The update could not be downloaded.");
    case Outcome::badSignature:
        return sheet(failure, couldNotInstall, "The update's signature does not check, so it was not installed.");
    case Outcome::badBundle:
        return sheet(failure, couldNotInstall, "The downloaded copy is not a valid newer version, so it was not installed.");
    case Outcome::installFailed:
        return sheet(failure, couldNotInstall, "The application could not be replaced; this version keeps running.");
    }
    return sheet(failure, couldNotCheck, "");
}

void UpdateCheckReport::checkForUpdates()
{
    // Presented before run(), because a check may end without waiting; in the other order the
    // checking sheet would then cover the outcome.
    m_presentation.present(checkingSheet());
    if (m_showWindow)
        m_showWindow();
    run();
}

QCoro::Task<> UpdateCheckReport::run()
{
    QPointer<UpdateCheckReport> self(this);
    // Connected before the check starts, so that a version found early is not missed.
    const QMetaObject::Connection found = connect(&m_updater, &AppUpdater::updateFound, this,
                                                  [this](const QString& version) { m_presentation.present(foundSheet(version)); });
    const Outcome outcome = co_await m_updater.check(true);
    // The report may be destroyed during the wait. Its connection then goes with it, and no member
    // may be touched any more.
    if (!self)
        co_return;
    // Without this, versions found by later background checks would open a sheet, and every
    // further user check would add another connection.
    disconnect(found);
    m_presentation.present(outcomeSheet(outcome, m_updater.lastFeedProblem()));
}
