#pragma once

#include "platform/Accessibility.h"
#include "watchers/AppGuardLoop.h"

#include <QRectF>

#include <chrono>

// Keeps the user out of the Telegram desktop application's search while the guard "telegram_search" is
// in force: twice a second it looks at the element with the keyboard focus and, when that is the search
// field, sends Escape to Telegram (which leaves the search) and covers the window with the shield. It
// acts at most once every two seconds. GUI thread only.
class TelegramSearchRuzav {
public:
    static constexpr const char* guard = "telegram_search";
    static constexpr const char* bundleID = "ru.keepcoder.Telegram";
    static constexpr const char* shieldSubject = "Telegram search";
    static constexpr std::chrono::milliseconds checkInterval{500};
    static constexpr std::chrono::seconds actionSpacing{2};

    explicit TelegramSearchRuzav(const AppGuardServices& services);
    ~TelegramSearchRuzav();
    TelegramSearchRuzav(const TelegramSearchRuzav&) = delete;
    TelegramSearchRuzav& operator=(const TelegramSearchRuzav&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static TelegramSearchRuzav* shared();
    static void setShared(TelegramSearchRuzav* instance);

    // Starts the guard; later calls do nothing.
    void start();
    // True while the check of Telegram runs.
    bool isArmed() const { return m_loop.isArmed(); }

private:
    void check(const platform::RunningApplication& application);

    AppGuardLoop m_loop;
};

// Whether a focused text area with `elementFrame` is Telegram's search field in a window with
// `windowFrame`: its top edge lies in the upper half of the window and it is narrower than half the
// window. Frames are in top-left-origin coordinates; false without a positive window size and element
// width.
bool inTelegramSearchArea(const QRectF& elementFrame, const QRectF& windowFrame);

// Whether the element, or one of its 11 nearest ancestors, is a web page ("AXWebArea").
bool isInWebArea(const platform::AXElement& element);

// Whether an element with `elementFrame` lies where Telegram Web's search field is: in the window's
// top-left part (left of a third of its width, above a quarter of its height).
bool inTelegramWebSearchArea(const QRectF& elementFrame, const QRectF& windowFrame);
