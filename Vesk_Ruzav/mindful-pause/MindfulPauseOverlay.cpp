/*
 * Keeps one QML window and puts a new pause model behind it for each request. A show works out the
 * frame, makes sure the window exists, drops the old model, sets the geometry and installs the new
 * model before the window appears; a hide takes the window down before it drops the model. Model
 * swaps go through replaceViewModel(), which stops the old model and tells QML before deleting it.
 * A close event is turned into the current model's let-go.
 */
#include "mindful-pause/MindfulPauseOverlay.h"

#include "platform/Console.h"

#include <QEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSurfaceFormat>

MindfulPauseOverlay::MindfulPauseOverlay(platform::Clock& clock, InstalledApps* installedApps, QString mainBundlePath,
                                         QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_installedApps(installedApps)
    , m_bundlePath(std::move(mainBundlePath))
    , m_screens(&ShieldOverlay::currentScreenLayout)
{
}

MindfulPauseOverlay::~MindfulPauseOverlay()
{
    // The screen goes before the model it draws, the window before its engine.
    m_window.reset();
    m_viewModel.reset();
    m_engine.reset();
}

void MindfulPauseOverlay::setScreenLayoutSource(ShieldOverlay::ScreenLayoutSource source)
{
    // An empty source falls back to the default, so show() can call m_screens without testing it.
    m_screens = source ? std::move(source) : ShieldOverlay::ScreenLayoutSource(&ShieldOverlay::currentScreenLayout);
}

void MindfulPauseOverlay::show(const PauseRequest& request, std::function<void()> letGo,
                               std::function<void()> continueToApp)
{
    const QRect frame = targetFrame(request.windowFrame, m_screens());
    // This comes before the callbacks are moved into a model, so a failed creation leaves no model
    // behind and the next show tries again with the engine already made.
    if (!ensureWindow())
        return;
    // The previous screen goes first, so that the new one starts with fresh state.
    replaceViewModel(nullptr);
    m_window->setGeometry(frame);
    replaceViewModel(std::make_unique<MindfulPauseViewModel>(request, std::move(letGo), std::move(continueToApp),
                                                             m_clock, m_installedApps, m_bundlePath));
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void MindfulPauseOverlay::hide()
{
    if (m_window)
        m_window->hide();
    replaceViewModel(nullptr);
}

bool MindfulPauseOverlay::isShown() const { return m_window && m_window->isVisible(); }

QRect MindfulPauseOverlay::targetFrame(const std::optional<QRectF>& windowFrame, const ShieldOverlay::ScreenLayout& layout)
{
    if (windowFrame) {
        if (const std::optional<QRect> rect = ShieldOverlay::windowRectForTarget(*windowFrame, layout))
            return *rect;
    }
    return ShieldOverlay::screenUnderMouse(layout);
}

bool MindfulPauseOverlay::ensureWindow()
{
    if (m_window)
        return true;
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    QQmlComponent component(m_engine.get(), QUrl(QString::fromLatin1(windowUrl)));
    QObject* created =
        component.createWithInitialProperties({{QStringLiteral("overlay"), QVariant::fromValue<QObject*>(this)}});
    auto* window = qobject_cast<QQuickWindow*>(created);
    if (!window) {
        // The result may be null or an object that is not a window; the delete covers both.
        delete created;
        platform::consoleLine(QStringLiteral("[MindfulPause] could not create the pause window: ")
                              + component.errorString().trimmed());
        return false;
    }
    // A surface format counts when the platform window is created, so the alpha channel is
    // requested here, before show() first displays the window.
    QSurfaceFormat format = window->requestedFormat();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    window->installEventFilter(this);
    m_window.reset(window);
    return true;
}

bool MindfulPauseOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Without a model there is no pause to end, so the close takes its normal course.
    if (event->type() != QEvent::Close || watched != m_window.get() || !m_viewModel)
        return QObject::eventFilter(watched, event);
    // The window stays: the let-go ends the pause, and the pause's owner hides the window.
    event->ignore();
    m_viewModel->letGo();
    return true;
}

void MindfulPauseOverlay::replaceViewModel(std::unique_ptr<MindfulPauseViewModel> next)
{
    if (!m_viewModel && !next)
        return;
    // The member already holds the next model when stop() and the signal run, so QML reading
    // viewModel gets the new one while the old one still exists.
    std::unique_ptr<MindfulPauseViewModel> previous = std::exchange(m_viewModel, std::move(next));
    if (previous)
        previous->stop();
    // The screen lets go of the old model before it is deleted.
    emit viewModelChanged();
    // Deletion waits for the event loop because the old model's own letGo() may still be on the
    // call stack, as when its action makes the owner call hide().
    if (previous)
        previous.release()->deleteLater();
}
