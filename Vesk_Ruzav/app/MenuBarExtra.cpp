/*
 * Mirrors two models into a system tray icon: changed rows rebuild the whole menu, a changed title
 * rewrites the tool tip and the menu title, and a new application palette redraws the icon. The
 * constructor connects the signals and then runs both updates itself, so the tray starts filled
 * without waiting for a first change. Control flows back when a row is chosen: its action goes to
 * the menu model's trigger.
 */
#include "app/MenuBarExtra.h"

#include "app/MacMenuBarLabel.h"
#include "app/MacMenuBarMenu.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTextDocument>

namespace {
const QString applicationName = QStringLiteral("Vesk Redav");

// Menu texts treat "&" as a shortcut mark; names from data show it as written.
QString menuText(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The monochrome icon in the desktop's text colour, as the menu bar tints its template images.
QIcon tintedIcon()
{
    QImage image = MacMenuBarLabel::icon().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn keeps the image's alpha and replaces its colour: a half-transparent pixel becomes
    // half-transparent text colour, and a clear one stays clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QGuiApplication::palette().color(QPalette::WindowText));
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}
} // namespace

MenuBarExtra::MenuBarExtra(MacMenuBarMenu& menu, MacMenuBarLabel& label, QObject* parent)
    : QObject(parent)
    , m_model(menu)
    , m_label(label)
    , m_menu(std::make_unique<QMenu>())
    , m_icon(std::make_unique<QSystemTrayIcon>())
{
    m_icon->setIcon(tintedIcon());
    // The tray icon does not take ownership of the menu. m_icon is declared after m_menu and so
    // destroyed first, and never points at a deleted menu.
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a plain click is handled here; a context-menu request already opens the menu set
        // above.
        if (reason == QSystemTrayIcon::Trigger)
            m_menu->popup(QCursor::pos());
    });
    connect(&m_model, &MacMenuBarMenu::itemsChanged, this, &MenuBarExtra::rebuildMenu);
    connect(&m_label, &MacMenuBarLabel::titleChanged, this, &MenuBarExtra::updateTitle);
    QCoreApplication::instance()->installEventFilter(this);
    rebuildMenu();
    updateTitle();
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_icon->show();
}

MenuBarExtra::~MenuBarExtra() = default;

bool MenuBarExtra::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        m_icon->setIcon(tintedIcon());
    // The base class returns false, so the application still receives the event.
    return QObject::eventFilter(watched, event);
}

void MenuBarExtra::rebuildMenu()
{
    // Clearing deletes the actions the menu owns, and their connections go with them, so
    // rebuilding never leaves a row connected twice.
    m_menu->clear();
    for (const MenuBarItem& item : m_model.items()) {
        switch (item.kind) {
        case MenuBarItem::Kind::separator:
            m_menu->addSeparator();
            break;
        case MenuBarItem::Kind::section:
            m_menu->addSection(menuText(item.title));
            break;
        case MenuBarItem::Kind::button: {
            QAction* action = m_menu->addAction(menuText(item.title));
            action->setEnabled(item.enabled);
            // Copied because the lambda runs long after the loop's item reference has ended.
            const MenuBarItem::Action choice = item.action;
            connect(action, &QAction::triggered, this, [this, choice] { m_model.trigger(choice); });
            break;
        }
        }
    }
}

void MenuBarExtra::updateTitle()
{
    const QString title = m_label.title().isEmpty() ? applicationName : m_label.title();
    // A tool tip that looks like markup is drawn as markup: a name from data is shown as written.
    m_icon->setToolTip(Qt::mightBeRichText(title) ? Qt::convertFromPlainText(title) : title);
    // Only the menu title needs "&" doubled: "A & B" becomes "A && B" here, while the tool tip
    // keeps it single.
    m_menu->setTitle(menuText(title));
}
