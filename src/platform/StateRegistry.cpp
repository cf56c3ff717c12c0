/*
 * Keeps a table of named readers for game values and turns the running game into JSON.
 * Registration appends an entry, read() runs the matching one, and dumpState() joins the object
 * trees, the preferences and the registered values into one document. An entry has either a
 * getter, which is called without looking for an engine, or a component finder with a field
 * reader, which work on the objects of the current engine.
 */
#include "platform/StateRegistry.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"

namespace castelli {

using nlohmann::json;

StateRegistry& StateRegistry::shared() {
    // Built on first use, so registrations made during static initialisation in other source files
    // find it ready whatever order they run in.
    static StateRegistry registry;
    return registry;
}

void StateRegistry::forget(const std::string& name) {
    const auto known = std::remove_if(entries_.begin(), entries_.end(),
                                      [&](const Entry& e) { return e.name == name; });
    // Nothing matches on a first registration, so twice_ is left alone; a name registered three
    // times is listed there twice.
    if (known == entries_.end()) return;
    entries_.erase(known, entries_.end());
    twice_.push_back(name);
}

bool StateRegistry::add(std::string name, StateGetter getter) {
    // Must come before `name` is moved from below.
    forget(name);
    Entry e;
    e.name = std::move(name);
    e.getter = std::move(getter);
    entries_.push_back(std::move(e));
    return true;
}

bool StateRegistry::addComponentField(std::string name, std::string objectName,
                                      std::function<std::optional<json>(const Component&)> read,
                                      std::function<Component*(GameObject&)> findOn) {
    // The getter of this entry stays empty, which is how read() tells a field from a class-wide
    // value.
    forget(name);
    Entry e;
    e.name = std::move(name);
    e.objectName = std::move(objectName);
    e.readField = std::move(read);
    e.findOn = std::move(findOn);
    entries_.push_back(std::move(e));
    return true;
}

// The pointer leads into entries_, so it holds only until the next registration.
const StateRegistry::Entry* StateRegistry::find(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

bool StateRegistry::contains(std::string_view name) const {
    return find(name) != nullptr;
}

std::optional<json> StateRegistry::read(std::string_view name) const {
    const Entry* e = find(name);
    if (!e) return std::nullopt;
    if (e->getter) return e->getter();
    Engine* engine = Engine::current();
    if (!engine) return std::nullopt;
    Component* component = nullptr;
    if (!e->objectName.empty()) {
        if (GameObject* o = engine->findByName(e->objectName, true)) component = e->findOn(*o);
    }
    // Also reached when the named object exists but lacks the component: the object name is a
    // preference, not a condition.
    if (!component) {
        engine->forEachObject(
            [&](GameObject& o) {
                component = e->findOn(o);
                // False at the first match ends the search; a further call would overwrite
                // `component`.
                return component == nullptr;
            },
            true);
    }
    if (!component) return std::nullopt;
    return e->readField(*component);
}

std::vector<std::string> StateRegistry::names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.name);
    // Registration order follows static initialisation, which can differ between builds; sorting
    // hides that.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

json colorJson(const Color& c) {
    return json::array({c.r, c.g, c.b, c.a});
}

json vecJson(glm::vec3 v) {
    // Rounded so that dumps compare across machines.
    const auto r = [](float x) { return std::round(static_cast<double>(x) * 1e4) / 1e4; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

std::string lookName(ButtonLook look) {
    switch (look) {
        case ButtonLook::Normal:
            return "normal";
        case ButtonLook::Pressed:
            return "pressed";
        case ButtonLook::Disabled:
            return "disabled";
    }
    return "normal";
}

}  // namespace

// Keys for parts the object lacks are left out, so a missing "button" or "children" means there is
// none.
json dumpObject(const GameObject& object) {
    json o;
    o["name"] = object.name();
    o["tag"] = object.tag();
    o["active"] = object.activeSelf();
    o["position"] = vecJson(object.transform().position());
    o["euler"] = vecJson(object.transform().eulerAngles());
    // Both kinds of label share the "text" key; when an object has both, Text wins and the
    // TextMesh is not written.
    if (const Text* t = object.getComponent<Text>()) {
        o["text"] = t->text;
        o["textShown"] = t->enabled();
    } else if (const TextMesh* tm = object.getComponent<TextMesh>()) {
        o["text"] = tm->text;
    }
    if (const Button* b = object.getComponent<Button>()) {
        o["button"] = {{"interactable", b->interactable},
                       {"enabled", b->enabled()},
                       {"look", lookName(b->look())}};
    }
    if (const Image* img = object.getComponent<Image>()) {
        o["image"] = {
            {"picture", img->picture}, {"color", colorJson(img->color)}, {"shown", img->enabled()}};
    }
    if (const Canvas* c = object.getComponent<Canvas>())
        o["canvas"] = {{"on", c->enabled()}, {"sortOrder", c->sortOrder}};
    if (object.childCount() > 0) {
        json children = json::array();
        for (const GameObject* c : object.children()) children.push_back(dumpObject(*c));
        o["children"] = std::move(children);
    }
    return o;
}

json dumpState(Engine& engine) {
    json out;
    out["scene"] = engine.activeSceneName();
    out["frame"] = engine.frameCount();
    out["time"] = std::round(engine.timeExact() * 1e4) / 1e4;
    // Starts as an array so that a scene with no objects gives [] rather than null.
    json objects = json::array();
    for (const GameObject* o : engine.activeScene().rootObjects())
        objects.push_back(dumpObject(*o));
    out["objects"] = std::move(objects);
    json kept = json::array();
    for (const GameObject* o : engine.persistentScene().rootObjects())
        kept.push_back(dumpObject(*o));
    out["persistent"] = std::move(kept);
    out["prefs"] = engine.prefs().toJson();
    json state = json::object();
    for (const std::string& name : StateRegistry::shared().names()) {
        auto value = StateRegistry::shared().read(name);
        // The name is known to be registered, so no value means a field with no component to read;
        // null keeps its key in the dump.
        state[name] = value ? *value : json(nullptr);
    }
    out["state"] = std::move(state);
    return out;
}

}  // namespace castelli
