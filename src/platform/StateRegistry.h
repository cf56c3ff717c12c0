// Named values of the game's state, for scripts (`expect state`) and state dumps.
//
// Game code registers each value once, beside its class:
//
//     CASTELLI_REGISTER_STATE("ParserXML.vite_int", [] { return
//     nlohmann::json(ParserXML::vite_int); }); CASTELLI_REGISTER_FIELD(Risposta, "Risposta.r",
//     "Risposta_object",
//                             [](const Risposta& c) { return nlohmann::json(c.r); });
//
// A class-wide value is read from its getter; a component field from the component of that
// class on the named object, or else from the first live component of the class.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"

namespace castelli {

class Engine;

using StateGetter = std::function<nlohmann::json()>;

class StateRegistry {
  public:
    static StateRegistry& shared();

    /// Registers a class-wide value (a later one under the same name replaces it, and the name
    /// is kept in registeredTwice: each value has one home).
    bool add(std::string name, StateGetter getter);
    /// Registers a field of component class T, read on object `objectName` or the first T.
    template <class T>
    bool addField(std::string name, std::string objectName,
                  std::function<nlohmann::json(const T&)> read) {
        return addComponentField(
            std::move(name), std::move(objectName),
            [read](const Component& c) -> std::optional<nlohmann::json> {
                if (auto* t = dynamic_cast<const T*>(&c)) return read(*t);
                return std::nullopt;
            },
            [](GameObject& o) -> Component* { return o.getComponent<T>(); });
    }
    /// The value named `name` now; nothing if unknown or (for a field) no component exists.
    std::optional<nlohmann::json> read(std::string_view name) const;
    /// Whether `name` is registered.
    bool contains(std::string_view name) const;
    /// Every registered name, sorted.
    std::vector<std::string> names() const;
    /// Names that were registered more than once.
    const std::vector<std::string>& registeredTwice() const { return twice_; }

  private:
    struct Entry {
        std::string name;
        StateGetter getter;  // class-wide
        std::string objectName;
        std::function<std::optional<nlohmann::json>(const Component&)> readField;
        std::function<Component*(GameObject&)> findOn;
    };
    bool addComponentField(std::string name, std::string objectName,
                           std::function<std::optional<nlohmann::json>(const Component&)> read,
                           std::function<Component*(GameObject&)> findOn);
    const Entry* find(std::string_view name) const;
    void forget(const std::string& name);
    std::vector<Entry> entries_;
    std::vector<std::string> twice_;
};

/// The whole state as JSON: the scene, the object trees (name, tag, active, world position,
/// Euler angles, label text, button and image state, children), the preferences and every
/// registered value.
nlohmann::json dumpState(Engine& engine);
/// One object (and its children) as in dumpState.
nlohmann::json dumpObject(const GameObject& object);

#define CASTELLI_REGISTER_STATE(name, getter)                                                \
    [[maybe_unused]] static const bool CASTELLI_CONCAT(castelliStateRegistered_, __LINE__) = \
        ::castelli::StateRegistry::shared().add(name, getter)
#define CASTELLI_REGISTER_FIELD(Class, name, objectName, read)                               \
    [[maybe_unused]] static const bool CASTELLI_CONCAT(castelliFieldRegistered_, __LINE__) = \
        ::castelli::StateRegistry::shared().addField<Class>(name, objectName, read)

}  // namespace castelli
