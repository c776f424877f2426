#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

// A result that arrives once, from whichever of several sources answers first, and can be co_awaited.
// The first resolve wins; later ones do nothing. Resolve on the GUI thread (resolveFromAnyThread hops
// there first); the awaiting coroutine resumes inside the resolving call. Copies share one result.
template <typename T>
class OnceResult {
public:
    OnceResult() : m_state(std::make_shared<State>()) {}

    bool isResolved() const { return m_state->value.has_value(); }

    void resolve(T value) const
    {
        if (m_state->value)
            return;
        m_state->value.emplace(std::move(value));
        if (std::coroutine_handle<> waiter = std::exchange(m_state->waiter, {}))
            waiter.resume();
    }

    // Delivers the value on the GUI thread, whatever thread calls.
    void resolveFromAnyThread(T value) const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [state = m_state, value = std::move(value)]() mutable {
                OnceResult(std::move(state)).resolve(std::move(value));
            },
            Qt::QueuedConnection);
    }

    auto operator co_await() const
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
            T await_resume() { return *state->value; }
            // A coroutine destroyed while it waits must not be resumed later.
            ~Awaiter()
            {
                if (state && !state->value)
                    state->waiter = {};
            }
        };
        return Awaiter{m_state};
    }

private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

    explicit OnceResult(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    std::shared_ptr<State> m_state;
};
