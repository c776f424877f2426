#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The window settings a full-window screen restyles while it is shown. The background is the window's
// own colour; the desktop's window manager draws the title bar, so the other four are kept on the window
// as properties of the same names, where the screen reads them (SeamlessTitleBar moves the window when
// its background is dragged while `movableByWindowBackground` is set).
struct WindowChrome {
    bool titleVisible = true;
    bool titlebarAppearsTransparent = false;
    bool fullSizeContentView = false;
    bool movableByWindowBackground = false;
    QColor backgroundColor;

    static WindowChrome of(const QQuickWindow& window);
    void applyTo(QQuickWindow& window) const;
    bool operator==(const WindowChrome&) const = default;
};

// Styles one window at a time and puts it back as it was: the first apply to a window takes a snapshot
// of its settings (restoring the window styled before), later applies only style again; restore puts
// the snapshot back (a window that had the full-size content flag keeps it) unless the window is gone.
// Once finished it never styles again.
class TitleBarCoordinator {
public:
    void apply(QQuickWindow* window, const QColor& fill);
    void restore();
    // The styler is torn down: restores, and ignores every later apply.
    void finish();

    QQuickWindow* window() const { return m_window; }
    const std::optional<WindowChrome>& snapshot() const { return m_snapshot; }
    bool isFinished() const { return m_finished; }

private:
    QPointer<QQuickWindow> m_window;
    std::optional<WindowChrome> m_snapshot;
    bool m_finished = false;
};

// An invisible item that restyles the window it is shown in: no visible title, a transparent title bar,
// content under the title bar, `fill` as background, movable by its background. Each change (shown in a
// window, a new fill) is applied on a later turn of the event loop, with the window the item is in by
// then; the window is put back when the item goes away.
class TitleBarStyler : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY fillChanged)
    // A window is styled now (and so movable by its background).
    Q_PROPERTY(bool isStyling READ isStyling NOTIFY isStylingChanged)

public:
    explicit TitleBarStyler(QQuickItem* parent = nullptr);
    ~TitleBarStyler() override;

    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);
    bool isStyling() const { return m_coordinator->window() != nullptr; }

signals:
    void fillChanged();
    void isStylingChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void scheduleApply();

    QColor m_fill;
    std::shared_ptr<TitleBarCoordinator> m_coordinator = std::make_shared<TitleBarCoordinator>();
};
