/*
 * Creates and looks up a scene's objects, and keeps the sorted list of scene builders. Objects are
 * made by the engine; the scene decides which scene they belong to and whether they start as
 * templates or as born. The registry is filled by static initialisers, and an entry's index in its
 * vector is its build index.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

// The object lists hold raw pointers, so this frees the physics but none of the objects.
Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    // The parent's scene wins over the one the call was made on.
    Scene& home = parent ? parent->scene() : *this;
    const bool isTemplate = parent && parent->isTemplate();
    // An object counts as born at once only if no builder is running in its scene and its parent,
    // if any, is born.
    const bool born = !home.building_ && (!parent || parent->born_);
    return engine_->newObject(home, std::move(name), parent, isTemplate, born);
}

GameObject& Scene::createTemplate(std::string name) {
    GameObject& o = engine_->newObject(*this, std::move(name), nullptr, true, false);
    return o;
}

GameObject* Scene::findTemplate(std::string_view name) const {
    for (GameObject* t : templates_) {
        if (t->name() == name) return t;
    }
    return nullptr;
}

void Scene::forEachObject(const std::function<void(GameObject&)>& fn) const {
    // The stack is filled in reverse so that the first sibling is popped first: roots A (children
    // B, C) and D are visited as A, B, C, D. Children are read after fn returns, so fn may add
    // some but must not destroy an object still to be visited.
    std::vector<GameObject*> todo(roots_.rbegin(), roots_.rend());
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        fn(*o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            todo.push_back(*it);
    }
}

SceneRegistry& SceneRegistry::shared() {
    static SceneRegistry registry;
    return registry;
}

bool SceneRegistry::add(std::string name, int position, SceneBuilder builder) {
    // Erasing and inserting move entries, so pointers from find() or at() do not survive a call to
    // add().
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const SceneEntry& e) { return e.name == name; }),
                   entries_.end());
    SceneEntry entry{std::move(name), position, std::move(builder)};
    // upper_bound places a new entry after those of equal position, so ties keep the order of
    // registration.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.position,
                               [](int p, const SceneEntry& e) { return p < e.position; });
    entries_.insert(at, std::move(entry));
    return true;
}

const SceneEntry* SceneRegistry::find(std::string_view name) const {
    for (const SceneEntry& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const SceneEntry* SceneRegistry::at(int buildIndex) const {
    // The index counts entries, not positions: scenes at positions 10 and 20 have indices 0 and 1.
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= entries_.size()) return nullptr;
    return &entries_[static_cast<std::size_t>(buildIndex)];
}

int SceneRegistry::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace castelli
