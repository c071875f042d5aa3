#pragma once

#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace fw {

// Events raised by name to handlers bound per instance. A class declares each event it raises,
// with its signature; a handler bound under that name must have that signature. Raising an event
// with no bound handler does nothing and yields the result type's default (false for Boolean).
class EventSource {
public:
    virtual ~EventSource() = default;

    template <class Signature>
    void DeclareEvent(const std::string& name) {
        mDeclared.insert_or_assign(name, std::type_index(typeid(std::function<Signature>)));
    }

    bool DeclaresEvent(const std::string& name) const { return mDeclared.count(name) != 0; }
    bool IsBound(const std::string& name) const { return mHandlers.count(name) != 0; }

    // Binds a handler; throws std::logic_error for an undeclared event or a wrong signature.
    template <class R, class... A>
    void BindEvent(const std::string& name, std::function<R(A...)> handler) {
        const auto it = mDeclared.find(name);
        if (it == mDeclared.end()) throw std::logic_error("no event \"" + name + "\" to bind");
        if (it->second != std::type_index(typeid(std::function<R(A...)>))) {
            throw std::logic_error("handler of event \"" + name + "\" has the wrong signature");
        }
        mHandlers.insert_or_assign(name, std::any(std::move(handler)));
    }

    // Calls the handler bound under the name, if any.
    template <class R = void, class... A>
    R RaiseEvent(const std::string& name, A... args) {
        const auto it = mHandlers.find(name);
        if (it == mHandlers.end()) return R();
        auto* handler = std::any_cast<std::function<R(A...)>>(&it->second);
        if (handler == nullptr) throw std::logic_error("event \"" + name + "\" raised with the wrong signature");
        // Copy: the handler may rebind or destroy what holds it.
        const std::function<R(A...)> call = *handler;
        return call(args...);
    }

private:
    std::map<std::string, std::type_index> mDeclared;
    std::map<std::string, std::any> mHandlers;
};

}  // namespace fw
