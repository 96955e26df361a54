#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace maruclock {

// Why an operation failed: one line for the user, naming what failed and why
// ("cannot write /home/u/.config/maruclock.ini: No space left on device").
struct Failure {
    std::string message;
};

// The one way this program reports an operation that can fail: its value, or the
// Failure that kept it from being made. A lookup that may simply find nothing
// returns std::optional instead; that is not a failure.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_State(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_State(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_State.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(m_State); }
    T& value() & { return std::get<0>(m_State); }
    T&& value() && { return std::get<0>(std::move(m_State)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    // Only when !ok().
    const std::string& message() const { return std::get<1>(m_State).message; }

private:
    std::variant<T, Failure> m_State;
};

// An operation that gives nothing back but may fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_Failure(std::move(failure)) {}

    bool ok() const { return !m_Failure; }
    explicit operator bool() const { return ok(); }

    // Only when !ok().
    const std::string& message() const { return m_Failure->message; }

private:
    std::optional<Failure> m_Failure;
};

using Status = Result<void>;

} // namespace maruclock
