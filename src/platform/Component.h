// Components: the behaviour and data attached to game objects, and the table of their classes.
//
// A game component derives from `ComponentOf<Self>` (which gives it `clone()` for template
// copies) and registers its class once, in its .cpp, with its public operations by name:
//
//     class Gioca : public ComponentOf<Gioca> {
//     public:
//         void LoadHome() { engine().loadScene("Home"); }
//         void update(float) override { ... }
//     };
//     CASTELLI_REGISTER_COMPONENT(Gioca, [](auto& ops) { ops.add("LoadHome", &Gioca::LoadHome); });
//
// The same table serves delayed calls (`invoke("LoadHome", 3.0f)`), button bindings,
// `sendMessage` and scripts. An operation takes no argument or one (text, integer, decimal,
// truth value); a passed argument is converted sensibly ("3" reaches an int operation as 3).
//
// Moments (see GameObject.h and Engine.h for when each runs): awake, start, update,
// fixedUpdate, onTriggerEnter/Exit, onCollisionEnter, onSceneLoaded, onTapped, onEnable,
// onDisable, onDestroy, and the UI pointer moments for elements that handle the pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace castelli {

class ComponentClass;

/// The optional argument of an operation: none, text, integer or decimal.
using OpArg = std::variant<std::monostate, std::string, int, float>;

/// The argument as an integer ("3", 3, 3.0f); nothing when it does not convert exactly.
std::optional<int> opArgToInt(const OpArg& arg);
/// The argument as a decimal ("2.5", 2, 2.5f); nothing when it does not convert.
std::optional<float> opArgToFloat(const OpArg& arg);
/// The argument as text (numbers in their shortest form).
std::optional<std::string> opArgToString(const OpArg& arg);
/// The argument as a truth value (1/0, "true"/"false"); nothing otherwise.
std::optional<bool> opArgToBool(const OpArg& arg);
/// The argument for a log line ("none", "\"text\"", "3", "2.5").
std::string describeOpArg(const OpArg& arg);

/// A pointer (finger or mouse) over a UI element, in reference-canvas units (1920 x 1080, y up).
struct PointerEvent {
    int pointerId = -1;              ///< finger id, or -1 for the mouse
    glm::vec2 position{0.0f};        ///< where the pointer is now, on the reference canvas
    glm::vec2 pressPosition{0.0f};   ///< where it went down
    glm::vec2 delta{0.0f};           ///< movement since the last event, reference units
    glm::vec2 screenPosition{0.0f};  ///< where it is now, in screen pixels (y up)
};

/// The kinds of animation-state method a state dispatcher calls.
enum class StateMoment { Enter, Update, Exit };

class Component {
  public:
    Component() = default;
    virtual ~Component() = default;

    // ---- moments ----
    /// The component was created (scene load or template copy), object active.
    virtual void awake() {}
    /// Once, before the component's first fixedUpdate or update.
    virtual void start() {}
    /// Each frame, in hierarchy order; dt in seconds.
    virtual void update(float /*dt*/) {}
    /// Each physics step (0.02 s), in hierarchy order.
    virtual void fixedUpdate(float /*dt*/) {}
    /// Another object's collider entered this object's trigger volume (or this one entered its).
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    /// The other collider left the trigger volume.
    virtual void onTriggerExit(GameObject& /*other*/) {}
    /// A solid collision with `other` began.
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    /// A scene finished loading (runs on every live component, persistent ones included).
    virtual void onSceneLoaded(std::string_view /*sceneName*/) {}
    /// The object's collider was pressed with the pointer or a finger.
    virtual void onTapped() {}
    /// The component became enabled on an active object.
    virtual void onEnable() {}
    /// The component stopped being enabled on an active object.
    virtual void onDisable() {}
    /// The component is about to be destroyed.
    virtual void onDestroy() {}

    /// UI elements that take pointer moments answer true (they then catch the pointer).
    virtual bool handlesPointer() const { return false; }
    /// A pointer went down on this UI element.
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    /// A pointer that went down on this element moved.
    virtual void onDrag(const PointerEvent& /*event*/) {}
    /// A pointer that went down on this element was lifted (or cancelled).
    virtual void onPointerUp(const PointerEvent& /*event*/) {}

    /// A copy of the component with its fields (not yet attached). See ComponentOf.
    virtual std::unique_ptr<Component> clone() const = 0;
    /// After a template copy: maps handles that pointed into the template onto the copy.
    virtual void remapReferences(const std::function<ObjectRef(ObjectRef)>& /*map*/) {}

    // ---- state ----
    /// The object carrying this component.
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    /// Whether the component is switched on (drawn components: shown).
    bool enabled() const { return enabled_; }
    /// Switches the component on or off; fires onEnable/onDisable on an active object.
    void setEnabled(bool enabled);
    /// Enabled and the object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// The registered class name, or the C++ type name for an unregistered class.
    std::string_view className() const;
    /// The class table entry, or nullptr for an unregistered class.
    const ComponentClass* componentClass() const;
    /// Unique over the run; never reused.
    std::uint64_t id() const { return id_; }

    // ---- timing ----
    /// Calls operation `operation` of this component after `seconds` of game time (at step 4).
    void invoke(std::string_view operation, float seconds, OpArg arg = {});
    /// Drops pending delayed calls of `operation` (all of them with no name).
    void cancelInvoke(std::string_view operation = {});
    /// Whether a delayed call of `operation` (any, with no name) is pending.
    bool isInvoking(std::string_view operation = {}) const;
    /// Starts a routine: runs it now up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    /// Stops a routine of this component.
    void stopRoutine(RoutineHandle handle);
    /// Stops every routine of this component.
    void stopAllRoutines();

    // ---- lookup on the same object ----
    template <class T>
    T* getComponent() const {
        return owner_->getComponent<T>();
    }

  protected:
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component& other) {
        enabled_ = other.enabled_;
        return *this;
    }

  private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    mutable const ComponentClass* class_ = nullptr;
    std::uint64_t id_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable ran and onDisable has not
    bool removePending_ = false;
};

/// Base for concrete components: gives `clone()` by copying the whole component.
template <class Derived>
class ComponentOf : public Component {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

/// A checked handle to a component: `get()` gives nullptr once it or its object is gone.
template <class T>
class ComponentRef {
  public:
    ComponentRef() = default;
    ComponentRef(T* component)  // NOLINT: implicit on purpose
        : object_(component ? &component->gameObject() : nullptr),
          id_(component ? component->id() : 0),
          component_(component) {}

    T* get() const {
        GameObject* object = object_.get();
        if (!object) return nullptr;
        for (const auto& c : object->components()) {
            if (c.get() == component_ && c->id() == id_) return component_;
        }
        return nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    ObjectRef object_;
    std::uint64_t id_ = 0;
    T* component_ = nullptr;
};

/// One public operation of a component class.
struct Operation {
    std::string name;
    bool takesArgument = false;
    /// Runs the operation; false (after a warning) when the argument does not fit.
    std::function<bool(Component&, const OpArg&)> call;
};

/// A method bound to an animation state: called by the state dispatcher.
struct StateBinding {
    std::string stateFullName;  ///< "Base.UpState0"
    StateMoment moment = StateMoment::Enter;
    std::function<void(Component&)> call;
};

/// A registered component class: factory, operations and state bindings.
class ComponentClass {
  public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<Operation> operations;
    std::vector<StateBinding> stateBindings;
    /// Whether the class has an each-frame / each-physics-step moment of its own (components
    /// without either are not walked once they have started).
    bool overridesUpdate = true;
    bool overridesFixedUpdate = true;

    /// The operation named `name`, or nullptr.
    const Operation* findOperation(std::string_view name) const;
};

namespace detail {
template <class A>
std::optional<std::decay_t<A>> convertOpArg(const OpArg& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) {
        return opArgToInt(arg);
    } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
        auto f = opArgToFloat(arg);
        if (!f) return std::nullopt;
        return static_cast<D>(*f);
    } else if constexpr (std::is_same_v<D, bool>) {
        return opArgToBool(arg);
    } else if constexpr (std::is_same_v<D, std::string>) {
        return opArgToString(arg);
    } else {
        static_assert(sizeof(D) == 0,
                      "operation arguments are int, float, double, bool or std::string");
    }
}
void warnBadArgument(std::string_view className, std::string_view operation, const OpArg& arg);
}  // namespace detail

/// Collects the operations and state bindings of class T at registration.
template <class T>
class Operations {
  public:
    Operations(ComponentClass& cls) : cls_(cls) {}

    /// An operation with no argument (an argument passed anyway is ignored).
    template <class R>
    Operations& add(std::string name, R (T::*method)()) {
        cls_.operations.push_back({std::move(name), false, [method](Component& c, const OpArg&) {
                                       (static_cast<T&>(c).*method)();
                                       return true;
                                   }});
        return *this;
    }
    /// An operation with one argument (int, float, double, bool, std::string or const&).
    template <class R, class A>
    Operations& add(std::string name, R (T::*method)(A)) {
        std::string className = cls_.name;
        std::string opName = name;
        cls_.operations.push_back(
            {std::move(name), true, [method, className, opName](Component& c, const OpArg& arg) {
                 auto value = detail::convertOpArg<A>(arg);
                 if (!value) {
                     detail::warnBadArgument(className, opName, arg);
                     return false;
                 }
                 (static_cast<T&>(c).*method)(std::move(*value));
                 return true;
             }});
        return *this;
    }
    /// A const operation with no argument.
    template <class R>
    Operations& add(std::string name, R (T::*method)() const) {
        cls_.operations.push_back({std::move(name), false, [method](Component& c, const OpArg&) {
                                       (static_cast<T&>(c).*method)();
                                       return true;
                                   }});
        return *this;
    }
    /// An operation written as a function of the component and the raw argument
    /// (`[](Text& t, const OpArg& a) { ... }`), or of the component alone.
    template <class F>
    requires(!std::is_member_function_pointer_v<F>) Operations& add(std::string name, F fn) {
        if constexpr (std::is_invocable_v<F, T&, const OpArg&>) {
            cls_.operations.push_back({std::move(name), true, [fn](Component& c, const OpArg& arg) {
                                           fn(static_cast<T&>(c), arg);
                                           return true;
                                       }});
        } else {
            static_assert(std::is_invocable_v<F, T&>,
                          "an operation takes (T&) or (T&, const OpArg&)");
            cls_.operations.push_back({std::move(name), false, [fn](Component& c, const OpArg&) {
                                           fn(static_cast<T&>(c));
                                           return true;
                                       }});
        }
        return *this;
    }
    /// Binds `method` to the animation states `states` ("Base.X") for the moment `moment`.
    template <class R>
    Operations& onState(StateMoment moment, std::initializer_list<std::string_view> states,
                        R (T::*method)()) {
        for (std::string_view s : states) {
            cls_.stateBindings.push_back({std::string(s), moment, [method](Component& c) {
                                              (static_cast<T&>(c).*method)();
                                          }});
        }
        return *this;
    }

  private:
    ComponentClass& cls_;
};

/// The table of component classes by name.
class ComponentRegistry {
  public:
    /// The one table of the program.
    static ComponentRegistry& shared();

    /// Registers class T under `name` with no operations.
    template <class T>
    bool add(std::string_view name) {
        return add<T>(name, [](Operations<T>&) {});
    }
    /// Registers class T under `name`; `describe(ops)` lists its operations.
    template <class T, class F>
    bool add(std::string_view name, F&& describe) {
        auto cls = std::make_unique<ComponentClass>();
        cls->name = std::string(name);
        cls->type = std::type_index(typeid(T));
        if constexpr (std::is_default_constructible_v<T>) {
            cls->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        cls->overridesUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)(float)>;
        cls->overridesFixedUpdate =
            !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)(float)>;
        Operations<T> ops(*cls);
        describe(ops);
        return insert(std::move(cls));
    }

    /// The class registered as `name`, or nullptr.
    const ComponentClass* find(std::string_view name) const;
    /// The class registered for C++ type `type`, or nullptr.
    const ComponentClass* find(std::type_index type) const;
    /// Every registered class name, sorted.
    std::vector<std::string> names() const;

  private:
    bool insert(std::unique_ptr<ComponentClass> cls);
    std::vector<std::unique_ptr<ComponentClass>> classes_;
    std::map<std::string, const ComponentClass*, std::less<>> byName_;
    std::map<std::type_index, const ComponentClass*> byType_;
};

/// Runs operation `operation` of `component` now; false (with a warning) if it has none such or
/// the argument does not fit.
bool callOperation(Component& component, std::string_view operation, const OpArg& arg = {});
/// Calls `operation` on every component of `object` that has it; a warning when none has.
/// Returns how many components were called.
int sendMessage(GameObject& object, std::string_view operation, const OpArg& arg = {});

#define CASTELLI_CONCAT_INNER(a, b) a##b
#define CASTELLI_CONCAT(a, b) CASTELLI_CONCAT_INNER(a, b)
/// Registers component class `Class` under its own name; the optional second argument is a
/// callable taking `auto& ops` that adds the class's operations.
#define CASTELLI_REGISTER_COMPONENT(Class, ...)                                                  \
    [[maybe_unused]] static const bool CASTELLI_CONCAT(castelliComponentRegistered_, __LINE__) = \
        ::castelli::ComponentRegistry::shared().add<Class>(#Class __VA_OPT__(, ) __VA_ARGS__)

}  // namespace castelli
