/*
 * Opens the support chat through two functions of the environment, either of which may be unset; a
 * missing function or address skips the opening, but closeRequested is still emitted.
 */
#include "home/WhatsAppSupportSheetModel.h"

WhatsAppSupportSheetModel::WhatsAppSupportSheetModel(QObject* parent)
    : WhatsAppSupportSheetModel(HomeSheetsEnvironment::installed(), parent)
{
}

WhatsAppSupportSheetModel::WhatsAppSupportSheetModel(HomeSheetsEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

void WhatsAppSupportSheetModel::openChat()
{
    const std::optional<QUrl> chat = m_env.whatsAppSupportURL ? m_env.whatsAppSupportURL() : std::nullopt;
    if (chat && m_env.openUrl)
        m_env.openUrl(*chat);
    emit closeRequested();
}
