#pragma once

// Running the account side's coroutines to their end in a test, keeping what they threw.

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <string>
#include <type_traits>

template <typename T>
struct TaskResult {
    std::optional<T> value;
    std::exception_ptr error;

    bool ok() const { return !error; }
    // What the error says, for failure messages ("" when there is none).
    std::string what() const
    {
        if (!error)
            return {};
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
        }
        return "a non-standard exception";
    }
    // A copy of the thrown error as E; nothing when it threw something else or nothing.
    template <typename E>
    std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

struct Done {};

namespace fake_account_detail {

template <typename T>
QCoro::Task<TaskResult<T>> capture(QCoro::Task<T> task)
{
    TaskResult<T> result;
    try {
        result.value = co_await task;
    } catch (...) {
        result.error = std::current_exception();
    }
    co_return result;
}

inline QCoro::Task<TaskResult<Done>> captureVoid(QCoro::Task<void> task)
{
    TaskResult<Done> result;
    try {
        co_await task;
        result.value = Done{};
    } catch (...) {
        result.error = std::current_exception();
    }
    co_return result;
}

} // namespace fake_account_detail

// Starts capturing a task now (it keeps running while the test does other things); QCoro::waitFor the
// returned task for the result.
template <typename T>
QCoro::Task<TaskResult<T>> captureTask(QCoro::Task<T> task)
{
    return fake_account_detail::capture(std::move(task));
}
inline QCoro::Task<TaskResult<Done>> captureTask(QCoro::Task<void> task)
{
    return fake_account_detail::captureVoid(std::move(task));
}

// Runs the task to its end (in a nested event loop) and answers its value or its error.
template <typename T>
auto awaitTask(QCoro::Task<T> task)
{
    return QCoro::waitFor(captureTask(std::move(task)));
}
