#pragma once

#include "home/HomeSheetsEnvironment.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The support chat sheet's action: "Open WhatsApp" opens the support chat that remote configuration
// names (read at the tap, so a number that arrives while the sheet is open is used) and closes the
// sheet, also when there is no chat to open. GUI thread only.
class WhatsAppSupportSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    // From the installed environment (QML).
    explicit WhatsAppSupportSheetModel(QObject* parent = nullptr);
    explicit WhatsAppSupportSheetModel(HomeSheetsEnvironment environment, QObject* parent = nullptr);

    Q_INVOKABLE void openChat();

signals:
    // The sheet should close.
    void closeRequested();

private:
    HomeSheetsEnvironment m_env;
};
