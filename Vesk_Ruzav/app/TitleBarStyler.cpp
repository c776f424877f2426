#include "app/TitleBarStyler.h"

namespace {

constexpr const char* titleVisibleKey = "titleVisible";
constexpr const char* transparentKey = "titlebarAppearsTransparent";
constexpr const char* fullSizeKey = "fullSizeContentView";
constexpr const char* movableKey = "movableByWindowBackground";

bool flag(const QQuickWindow& window, const char* key, bool absent)
{
    const QVariant value = window.property(key);
    return value.isValid() ? value.toBool() : absent;
}

} // namespace

WindowChrome WindowChrome::of(const QQuickWindow& window)
{
    return {flag(window, titleVisibleKey, true), flag(window, transparentKey, false), flag(window, fullSizeKey, false),
            flag(window, movableKey, false), window.color()};
}

void WindowChrome::applyTo(QQuickWindow& window) const
{
    window.setProperty(titleVisibleKey, titleVisible);
    window.setProperty(transparentKey, titlebarAppearsTransparent);
    window.setProperty(fullSizeKey, fullSizeContentView);
    window.setProperty(movableKey, movableByWindowBackground);
    window.setColor(backgroundColor);
}

void TitleBarCoordinator::apply(QQuickWindow* window, const QColor& fill)
{
    if (!window || m_finished)
        return;
    if (m_window != window) {
        restore();
        m_window = window;
        m_snapshot = WindowChrome::of(*window);
    }
    WindowChrome styled = WindowChrome::of(*window);
    styled.titleVisible = false;
    styled.titlebarAppearsTransparent = true;
    styled.fullSizeContentView = true;
    styled.backgroundColor = fill;
    styled.movableByWindowBackground = true;
    styled.applyTo(*window);
}

void TitleBarCoordinator::restore()
{
    // The snapshot's full-size flag: a window that had it keeps it, one that did not loses it again.
    if (m_window && m_snapshot)
        m_snapshot->applyTo(*m_window);
    m_window = nullptr;
    m_snapshot.reset();
}

void TitleBarCoordinator::finish()
{
    m_finished = true;
    restore();
}

TitleBarStyler::TitleBarStyler(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

TitleBarStyler::~TitleBarStyler()
{
    m_coordinator->finish();
}

void TitleBarStyler::setFill(const QColor& fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    emit fillChanged();
    if (isComponentComplete())
        scheduleApply();
}

void TitleBarStyler::componentComplete()
{
    QQuickItem::componentComplete();
    scheduleApply();
}

void TitleBarStyler::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && isComponentComplete())
        scheduleApply();
}

void TitleBarStyler::scheduleApply()
{
    // A new item has no window yet: the step runs later and takes the window the item is in by then.
    QMetaObject::invokeMethod(
        this,
        [coordinator = std::weak_ptr(m_coordinator), item = QPointer(this)] {
            const std::shared_ptr<TitleBarCoordinator> c = coordinator.lock();
            if (!c || !item)
                return;
            const bool wasStyling = item->isStyling();
            c->apply(item->window(), item->m_fill);
            if (item->isStyling() != wasStyling)
                emit item->isStylingChanged();
        },
        Qt::QueuedConnection);
}
