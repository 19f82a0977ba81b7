#pragma once
// A question the logic asks of whoever can answer it (the main window, the
// link): a signal cannot return an answer, so a service object keeps one
// registered answerer per question. The answerer names a context object;
// once that object is destroyed the answerer is gone with it, so a closed
// window is never asked. With no context the answerer stays until cleared.
#include <QObject>
#include <QPointer>
#include <functional>
#include <type_traits>
#include <utility>

namespace plat {

template <typename Signature>
class Answerer;

template <typename R, typename... Args>
class Answerer<R(Args...)> {
public:
    void set(QObject* context, std::function<R(Args...)> answer) {
        answer_ = std::move(answer);
        context_ = context;
        bound_ = context != nullptr;
    }
    void clear() { set(nullptr, nullptr); }

    // True while an answerer is registered and its context lives.
    explicit operator bool() const { return answer_ && (!bound_ || context_); }

    // Asks; `none` when nobody answers.
    template <typename T = R>
        requires(!std::is_void_v<T>)
    T ask(T none, Args... args) const {
        if (!*this) return none;
        return answer_(std::forward<Args>(args)...);
    }
    // For a question without an answer value: true when somebody took it.
    bool tell(Args... args) const
        requires std::is_void_v<R>
    {
        if (!*this) return false;
        answer_(std::forward<Args>(args)...);
        return true;
    }

private:
    std::function<R(Args...)> answer_;
    QPointer<QObject> context_;
    bool bound_ = false;
};

} // namespace plat
