/*
 * Lays out UI elements on the reference canvas, lists them in draw order and routes pointers to
 * them. Rectangles are worked out from parent to child: uiRect climbs from one object, while
 * collectDrawList walks down from the top canvases with the same childRect. Raycast reads that
 * list backwards, so what is drawn last is hit first. A press that hits a target leaves a Capture,
 * which pointerMove and pointerUp find again by pointer id; a click fires only at the release. The
 * captures refer to objects, whose components are looked up anew at each step.
 */
#include "platform/Ui.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {

float Text::scale = 1.0f;
namespace {

const Rect kFullCanvas{glm::vec2(0.0f), kReferenceCanvasSize};

bool hasCanvasAbove(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        if (o->getComponent<Canvas>()) return true;
    }
    return false;
}

// Anchors give a span of the parent, sizeDelta widens it, and scale then grows the result about
// the pivot. In a 1920 x 1080 parent with default anchors, pivot and position, a sizeDelta of 100
// gives x 910 to 1010; at scale 2 it gives x 860 to 1060, with the centre still at 960.
Rect rectIn(const RectTransform& rt, const Rect& parent, glm::vec2 scale) {
    const glm::vec2 span = parent.size();
    const glm::vec2 a0 = parent.min + rt.anchorMin * span;
    const glm::vec2 a1 = parent.min + rt.anchorMax * span;
    const glm::vec2 size = ((a1 - a0) + rt.sizeDelta) * scale;
    const glm::vec2 pivotPoint = a0 + (a1 - a0) * rt.pivot + rt.anchoredPosition;
    Rect r;
    r.min = pivotPoint - size * rt.pivot;
    r.max = r.min + size;
    return r;
}

// An object without a RectTransform hands its parent's rectangle on unchanged, so plain grouping
// objects do not disturb the layout below them.
Rect childRect(const GameObject& o, const Rect& parentRect, bool topCanvas) {
    if (topCanvas) return kFullCanvas;
    if (const auto* rt = o.getComponent<RectTransform>()) {
        return rectIn(*rt, parentRect, glm::vec2(o.transform().localScale()));
    }
    return parentRect;
}

// One qualifying enabled component is enough. A fully transparent image does not count, but a
// button does even when it is not interactable, so it still blocks what lies under it.
bool isRaycastTarget(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (const auto* img = componentAs<const Image>(c.get())) {
            if (img->raycastTarget && img->color.a > 0) return true;
        } else if (const auto* txt = componentAs<const Text>(c.get())) {
            if (txt->raycastTarget) return true;
        } else if (componentAs<const Button>(c.get())) {
            return true;
        } else if (c->handlesPointer()) {
            return true;
        }
    }
    return false;
}

// Disabled buttons are passed over in favour of one further up. One that is merely not
// interactable ends the search, and the callers then reject it, so a press on it never falls
// through to an outer button.
Button* nearestButton(GameObject* o) {
    for (; o; o = o->parent()) {
        if (auto* b = o->getComponent<Button>(); b && b->enabled()) return b;
    }
    return nullptr;
}

Component* nearestHandler(GameObject* o) {
    for (; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (c->enabled() && c->handlesPointer()) return c.get();
        }
    }
    return nullptr;
}

}  // namespace

// ---- RectTransform ----

void RectTransform::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // With both anchors equal the span is zero and sizeDelta is the whole size. Anchor (1, 1),
    // position (-20, -20) and size (200, 100) in the full canvas give a rectangle from (1700, 960)
    // to (1900, 1060).
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch(float inset) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    anchoredPosition = glm::vec2(0.0f);
    // The inset is taken off both sides: 10 in a parent 1920 wide leaves 1900, centred from 10 to
    // 1910.
    sizeDelta = glm::vec2(-2.0f * inset);
}

Rect RectTransform::worldRect() const {
    return uiRect(gameObject());
}

Rect uiRect(const GameObject& object) {
    // The outermost canvas ignores its own RectTransform. A nested canvas is laid out like an
    // ordinary element.
    if (object.getComponent<Canvas>() && !hasCanvasAbove(object)) return kFullCanvas;
    const Rect parent = object.parent() ? uiRect(*object.parent()) : kFullCanvas;
    return childRect(object, parent, false);
}

// ---- Button ----

Button& Button::bind(GameObject& target, std::string component, std::string operation, OpArg arg) {
    onClick.push_back({target.ref(), std::move(component), std::move(operation), std::move(arg)});
    return *this;
}

Button& Button::addListener(std::function<void()> listener) {
    listeners_.push_back(std::move(listener));
    return *this;
}

void Button::click() {
    // Bindings and listeners may alter these lists or remove the button itself, so everything
    // needed is copied first and no member is touched once the calls begin.
    const std::vector<ButtonBinding> bindings = onClick;
    const auto listeners = listeners_;
    const std::string name = gameObject().name();
    for (const ButtonBinding& b : bindings) {
        // Resolved at its turn, not up front, so a target removed by an earlier binding is noticed
        // here. A missing target or component skips only this binding; the rest still run.
        GameObject* target = b.target.get();
        if (!target) {
            logWarning("UI", "button '" + name + "': the target of " + b.operation + " is gone");
            continue;
        }
        Component* c = target->getComponent(b.component);
        if (!c) {
            logWarning("UI",
                       "button '" + name + "': '" + target->name() + "' has no " + b.component);
            continue;
        }
        callOperation(*c, b.operation, b.arg);
    }
    for (const auto& l : listeners) l();
}

ButtonLook Button::look() const {
    if (!interactable) return ButtonLook::Disabled;
    return pressedCount_ > 0 ? ButtonLook::Pressed : ButtonLook::Normal;
}

void Button::remapReferences(const std::function<ObjectRef(ObjectRef)>& map) {
    for (ButtonBinding& b : onClick) b.target = map(b.target);
}

std::string whyNotPressable(const GameObject& object) {
    const Button* b = object.getComponent<Button>();
    if (!b) return "it has no button";
    if (!object.activeInHierarchy()) return "it is not active";
    if (!b->enabled()) return "its button is disabled";
    if (!b->interactable) return "it is not interactable";
    // Being active says nothing about canvases, so each one from the object up to the root is
    // checked; a single disabled one hides the button.
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const Canvas* c = o->getComponent<Canvas>(); c && !c->enabled())
            return "its canvas is off";
    }
    return {};
}

bool pressButton(GameObject& object) {
    if (!whyNotPressable(object).empty()) return false;
    object.getComponent<Button>()->click();
    return true;
}

// ---- the event system ----

glm::vec2 UiEventSystem::screenToCanvas(glm::vec2 screen) const {
    const glm::vec2 size = glm::vec2(engine_.screenSize());
    // The smaller ratio makes the whole canvas fit, and the rest becomes bars. A 1280 x 1024
    // window gives scale 2/3, a picture 720 high and an offset of (0, 152), so screen point (640,
    // 512) maps to (960, 540).
    const float scale = std::min(size.x / kReferenceCanvasSize.x, size.y / kReferenceCanvasSize.y);
    // A window without width or height would lead to a division by zero below.
    if (scale <= 0.0f) return screen;
    const glm::vec2 offset = (size - kReferenceCanvasSize * scale) * 0.5f;
    return (screen - offset) / scale;
}

glm::vec2 UiEventSystem::canvasToScreen(glm::vec2 canvas) const {
    const glm::vec2 size = glm::vec2(engine_.screenSize());
    const float scale = std::min(size.x / kReferenceCanvasSize.x, size.y / kReferenceCanvasSize.y);
    const glm::vec2 offset = (size - kReferenceCanvasSize * scale) * 0.5f;
    return canvas * scale + offset;
}

const std::vector<GameObject*>& UiEventSystem::topCanvases() const {
    if (topCanvasesVersion_ == engine_.treeVersion()) return topCanvases_;
    topCanvasesVersion_ = engine_.treeVersion();
    topCanvases_.clear();
    std::vector<GameObject*> todo;
    for (const Scene* scene : {&engine_.activeScene(), &engine_.persistentScene()}) {
        // Roots and children go onto the stack in reverse, so they come off in hierarchy order.
        // The active scene is walked first, which puts persistent canvases on top when sort orders
        // tie.
        for (auto it = scene->rootObjects().rbegin(); it != scene->rootObjects().rend(); ++it)
            todo.push_back(*it);
        while (!todo.empty()) {
            GameObject* o = todo.back();
            todo.pop_back();
            if (o->getComponent<Canvas>()) {
                topCanvases_.push_back(o);  // what is below it is walked with it
                continue;
            }
            const auto& children = o->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) todo.push_back(*it);
        }
    }
    return topCanvases_;
}

void UiEventSystem::collectDrawList(std::vector<UiElement>& out) const {
    out.clear();
    struct Group {
        int sortOrder;
        std::size_t order;
        std::vector<UiElement> elements;
    };
    std::vector<Group> groups;
    struct Item {
        GameObject* object;
        Rect parentRect;
        int group;  // -1: the top canvas itself
    };
    std::vector<Item> todo;
    for (GameObject* top : topCanvases()) {
        todo.push_back({top, kFullCanvas, -1});
        while (!todo.empty()) {
            Item item = todo.back();
            todo.pop_back();
            GameObject* o = item.object;
            if (!o->activeInHierarchy()) continue;
            int group = item.group;
            const Canvas* canvas = o->getComponent<Canvas>();
            if (canvas && !canvas->enabled()) continue;  // a canvas switched off hides its tree
            const bool topCanvas = canvas && group < 0;
            // A top canvas or an overriding nested one opens a group, and everything below joins
            // it. With top canvases at 0 and 3 and an override at 5 inside the first, the override
            // is drawn last, above both.
            if (canvas && (group < 0 || canvas->overrideSorting)) {
                groups.push_back({canvas->sortOrder, groups.size(), {}});
                group = static_cast<int>(groups.size()) - 1;
            }
            Rect rect = item.parentRect;
            if (group >= 0) {
                rect = childRect(*o, item.parentRect, topCanvas);
                groups[static_cast<std::size_t>(group)].elements.push_back(
                    {o, rect, groups[static_cast<std::size_t>(group)].sortOrder});
            }
            const auto& children = o->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                todo.push_back({*it, rect, group});
        }
    }
    // Sorting has to wait until the walk is over, because items name their group by index.
    // Stability keeps equal sort orders in hierarchy order.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.sortOrder < b.sortOrder; });
    for (const Group& g : groups) out.insert(out.end(), g.elements.begin(), g.elements.end());
}

GameObject* UiEventSystem::raycast(glm::vec2 canvasPoint) const {
    collectDrawList(scratch_);
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
        if (it->rect.contains(canvasPoint) && isRaycastTarget(*it->object)) return it->object;
    }
    return nullptr;
}

bool UiEventSystem::reachable(const GameObject& element) const {
    // The screen is looked at again when the tree changes (a panel opened or closed) and
    // otherwise ten times a second, which also follows a panel sliding in: a walk over every
    // element in every frame would cost more than the rest of the UI's work.
    constexpr std::int64_t kFramesBetweenLooks = 6;
    // The starting value of reachFrame_, -1000, forces a look on the first call, and the last test
    // covers a frame count that has gone backwards.
    if (reachVersion_ != engine_.treeVersion() ||
        engine_.frameCount() - reachFrame_ >= kFramesBetweenLooks ||
        engine_.frameCount() < reachFrame_) {
        collectDrawList(scratch_);
        reachFrame_ = engine_.frameCount();
        reachVersion_ = engine_.treeVersion();
        reachAnswers_.clear();
    }
    for (const auto& [asked, answer] : reachAnswers_)
        if (asked == &element) return answer;
    const glm::vec2 middle = uiRect(element).center();
    bool answer = false;
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
        if (!it->rect.contains(middle) || !isRaycastTarget(*it->object)) continue;
        // Only the topmost target at the middle decides. A hit on a child counts as reaching the
        // element; with no target there the answer stays false.
        answer = it->object == &element || it->object->isChildOf(element);
        break;
    }
    reachAnswers_.emplace_back(&element, answer);
    return answer;
}

Button* UiEventSystem::buttonAt(glm::vec2 canvasPoint) const {
    Button* b = nearestButton(raycast(canvasPoint));
    if (!b || !b->interactable) return nullptr;
    return b;
}

// The result points into captures_, so it must not be used after an element is added or erased.
UiEventSystem::Capture* UiEventSystem::capture(int pointerId) {
    for (Capture& c : captures_) {
        if (c.pointerId == pointerId) return &c;
    }
    return nullptr;
}

void UiEventSystem::reset() {
    captures_.clear();
}

bool UiEventSystem::pointerDown(int pointerId, glm::vec2 screen) {
    // A second press with an id still held first ends the old one as cancelled: its handler gets
    // onPointerUp and the button is released without a click.
    if (capture(pointerId)) pointerUp(pointerId, screen, true);
    const glm::vec2 point = screenToCanvas(screen);
    GameObject* target = raycast(point);
    if (!target) return false;
    Capture cap;
    cap.pointerId = pointerId;
    cap.element = target;
    cap.pressPosition = cap.lastPosition = point;
    if (Button* b = nearestButton(target); b && b->interactable) {
        cap.button = &b->gameObject();
        ++b->pressedCount_;
    }
    Component* handler = nearestHandler(target);
    if (handler) cap.handler = &handler->gameObject();
    captures_.push_back(cap);
    if (handler) {
        PointerEvent e{pointerId, point, point, glm::vec2(0.0f), screen};
        handler->onPointerDown(e);
    }
    return true;
}

void UiEventSystem::pointerMove(int pointerId, glm::vec2 screen) {
    Capture* cap = capture(pointerId);
    if (!cap) return;
    const glm::vec2 point = screenToCanvas(screen);
    const glm::vec2 delta = point - cap->lastPosition;
    cap->lastPosition = point;
    GameObject* o = cap->handler.get();
    if (!o) return;
    PointerEvent e{pointerId, point, cap->pressPosition, delta, screen};
    // A drag keeps going to the object captured at the press, even when the pointer has left its
    // rectangle.
    if (Component* handler = nearestHandler(o)) handler->onDrag(e);
}

void UiEventSystem::pointerUp(int pointerId, glm::vec2 screen, bool cancelled) {
    Capture* found = capture(pointerId);
    if (!found) return;
    // Copied because the erase invalidates `found`. The capture is gone before any handler or
    // click runs, so those calls cannot meet it again.
    const Capture cap = *found;
    captures_.erase(captures_.begin() + (found - captures_.data()));
    const glm::vec2 point = screenToCanvas(screen);
    if (GameObject* o = cap.handler.get()) {
        if (Component* handler = nearestHandler(o)) {
            PointerEvent e{pointerId, point, cap.pressPosition, point - cap.lastPosition, screen};
            handler->onPointerUp(e);
        }
    }
    // Resolved after onPointerUp, since that call may have removed the button.
    GameObject* bo = cap.button.get();
    if (!bo) return;
    Button* b = bo->getComponent<Button>();
    if (!b) return;
    // Disabling a button zeroes its count while a pointer may still be down, so the count must not
    // drop below zero here.
    if (b->pressedCount_ > 0) --b->pressedCount_;
    if (cancelled) return;
    // A click is a press and a release on the same button.
    if (buttonAt(point) == b && whyNotPressable(*bo).empty()) b->click();
}

}  // namespace castelli
