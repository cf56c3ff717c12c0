/*
 * Converts loosely typed operation arguments, keeps the table of component classes, and runs
 * operations by name. A call goes from callOperation or sendMessage through the component's cached
 * class entry to the stored function, which converts the argument and calls the method. The
 * component's timing methods hand their work to the current Engine and do nothing while the
 * component is unattached.
 */
#include "platform/Component.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

// ---- arguments ----

std::optional<int> opArgToInt(const OpArg& arg) {
    if (const int* i = std::get_if<int>(&arg)) return *i;
    if (const float* f = std::get_if<float>(&arg)) {
        // A cast from a float outside the int range is undefined, so the range is tested first:
        // 3.0 gives 3, while 2.5, NaN and 2147483648.0 give nothing.
        if (std::isfinite(*f) && std::nearbyint(*f) == *f && std::abs(*f) < 2147483648.0f) {
            return static_cast<int>(*f);
        }
        return std::nullopt;
    }
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        int value = 0;
        const char* begin = s->data();
        const char* end = begin + s->size();
        // from_chars takes a minus sign but no plus, so "+3" needs its sign skipped here.
        if (begin != end && *begin == '+') ++begin;
        auto [ptr, ec] = std::from_chars(begin, end, value);
        // The whole text must be used up: "3" converts, "3x" and "" do not.
        if (ec == std::errc() && ptr == end && begin != end) return value;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<float> opArgToFloat(const OpArg& arg) {
    if (const float* f = std::get_if<float>(&arg)) return *f;
    if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        float value = 0.0f;
        const char* begin = s->data();
        const char* end = begin + s->size();
        if (begin != end && *begin == '+') ++begin;
        auto [ptr, ec] = std::from_chars(begin, end, value);
        // from_chars also reads "inf" and "nan"; the finite test turns those texts away.
        if (ec == std::errc() && ptr == end && begin != end && std::isfinite(value)) return value;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> opArgToString(const OpArg& arg) {
    if (const std::string* s = std::get_if<std::string>(&arg)) return *s;
    if (const int* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&arg)) {
        char buf[32];
        // Gives the shortest text that reads back as the same float (2.5 as "2.5", 3.0 as "3"),
        // which fits well within 32 characters, so the error code can be ignored.
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, *f);
        (void)ec;
        return std::string(buf, ptr);
    }
    return std::nullopt;
}

std::optional<bool> opArgToBool(const OpArg& arg) {
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        if (*s == "true" || *s == "True" || *s == "1") return true;
        if (*s == "false" || *s == "False" || *s == "0") return false;
        return std::nullopt;
    }
    // Text has been settled above, so this sees numbers or no argument: 1 and 1.0 are true, 0 is
    // false, 2 gives nothing.
    if (auto i = opArgToInt(arg)) {
        if (*i == 0 || *i == 1) return *i == 1;
    }
    return std::nullopt;
}

std::string describeOpArg(const OpArg& arg) {
    if (std::holds_alternative<std::monostate>(arg)) return "none";
    if (const std::string* s = std::get_if<std::string>(&arg)) return "\"" + *s + "\"";
    // What is left is an int or a float, and opArgToString has a value for both.
    return *opArgToString(arg);
}

namespace detail {
void warnBadArgument(std::string_view className, std::string_view operation, const OpArg& arg) {
    logWarning("ENGINE", std::string(className) + "." + std::string(operation) +
                             ": unusable argument " + describeOpArg(arg));
}
}  // namespace detail

// ---- components ----

void Component::setEnabled(bool enabled) {
    // An unchanged flag stops here, which spares the engine a rebuild of its walk lists.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before attachment just the flag is stored; Engine::attach brings the moments in line with it
    // later.
    if (owner_ && Engine::current()) Engine::current()->syncComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

const ComponentClass* Component::componentClass() const {
    // Looks up the dynamic type and caches a hit. A miss stays nullptr, so an unregistered class
    // is searched for again at the next call.
    if (!class_) class_ = ComponentRegistry::shared().find(std::type_index(typeid(*this)));
    return class_;
}

std::string_view Component::className() const {
    if (const ComponentClass* cls = componentClass()) return cls->name;
    return typeid(*this).name();
}

void Component::invoke(std::string_view operation, float seconds, OpArg arg) {
    if (!owner_) return;
    engine().scheduleCall(*this, operation, seconds, std::move(arg));
}

void Component::cancelInvoke(std::string_view operation) {
    // Tests for an engine first because engine() asserts that one exists.
    if (owner_ && Engine::current()) engine().cancelCalls(*this, operation);
}

bool Component::isInvoking(std::string_view operation) const {
    return owner_ && Engine::current() && engine().hasCalls(*this, operation);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner_) return {};
    return engine().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    if (owner_ && handle && Engine::current()) engine().stopRoutine(*this, handle.id);
}

void Component::stopAllRoutines() {
    if (owner_ && Engine::current()) engine().stopRoutines(*this);
}

// ---- the class table ----

const Operation* ComponentClass::findOperation(std::string_view opName) const {
    // With two operations of one name, the one added first wins.
    for (const Operation& op : operations) {
        if (op.name == opName) return &op;
    }
    return nullptr;
}

ComponentRegistry& ComponentRegistry::shared() {
    // Built at first use, so static initializers in other source files can register classes
    // whatever order they run in.
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::insert(std::unique_ptr<ComponentClass> cls) {
    if (byName_.count(cls->name) != 0) {
        logWarning("ENGINE",
                   "component class '" + cls->name + "' registered twice; the first stays");
        // The rejected entry is freed on return, as `cls` still owns it.
        return false;
    }
    // Both maps hold plain pointers into entries owned by classes_. The entries live on the heap,
    // so growth of that vector does not move them. A type registered under a second name keeps its
    // first entry in byType_.
    byName_.emplace(cls->name, cls.get());
    byType_.emplace(cls->type, cls.get());
    classes_.push_back(std::move(cls));
    return true;
}

const ComponentClass* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentClass* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, cls] : byName_) out.push_back(name);
    return out;
}

bool callOperation(Component& component, std::string_view operation, const OpArg& arg) {
    const ComponentClass* cls = component.componentClass();
    const Operation* op = cls ? cls->findOperation(operation) : nullptr;
    if (!op) {
        logWarning("ENGINE", std::string(component.className()) + " has no operation '" +
                                 std::string(operation) + "'");
        return false;
    }
    // The result is also false when the operation exists but refuses the argument.
    return op->call(component, arg);
}

int sendMessage(GameObject& object, std::string_view operation, const OpArg& arg) {
    // An operation may add or remove components, so the receivers are collected first as checked
    // handles and resolved again just before their turn.
    std::vector<ComponentRef<Component>> targets;
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    int called = 0;
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        const ComponentClass* cls = c->componentClass();
        const Operation* op = cls ? cls->findOperation(operation) : nullptr;
        if (!op) continue;
        op->call(*c, arg);
        // Counts receivers, including one that refused the argument, so the warning below means
        // that nobody knows the name.
        ++called;
    }
    if (called == 0) {
        logWarning("ENGINE", "message '" + std::string(operation) + "' has no receiver on '" +
                                 object.name() + "'");
    }
    return called;
}

}  // namespace castelli
