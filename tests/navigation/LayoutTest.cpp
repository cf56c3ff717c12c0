// The menu screens and the rooms' display on the reference canvas: every element on screen, text
// large enough for a phone, and no two elements that are shown together covering each other.
//
// Panels that open over a screen (options, confirmation, a page set) start hidden: they are
// checked inside, not against what they cover. An element wholly inside another (a card under
// its buttons) is a layer, not an overlap.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

bool drawn(const GameObject& o) {
    const Image* image = o.getComponent<Image>();
    const Text* text = o.getComponent<Text>();
    return (image && image->enabled()) || (text && text->enabled() && !text->text.empty()) ||
           o.getComponent<Button>();
}

std::string pathOf(const GameObject& o) {
    return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

bool inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The elements drawn together with `root` (its active subtree), and the hidden subtrees, each
// of which is checked on its own as a panel that opens over the screen.
void collect(const GameObject& root, std::vector<const GameObject*>& group,
             std::vector<const GameObject*>& hidden) {
    if (root.getComponent<RectTransform>() && drawn(root)) group.push_back(&root);
    for (const GameObject* c : root.children()) {
        if (c->activeSelf()) {
            collect(*c, group, hidden);
        } else {
            hidden.push_back(c);
        }
    }
}

void check(const GameObject& root, std::vector<std::string>& faults) {
    const Rect screen{{0, 0}, kReferenceCanvasSize};
    std::vector<const GameObject*> group;
    std::vector<const GameObject*> hidden;
    collect(root, group, hidden);
    std::vector<const GameObject*> apart;  // what must not cover anything else
    for (const GameObject* o : group) {
        const Rect rect = uiRect(*o);
        if (!inside(rect, screen)) faults.push_back(pathOf(*o) + " leaves the screen");
        if (const Text* text = o->getComponent<Text>()) {
            const int least = o->getComponentInParent<Button>() ? 44 : 36;
            if (text->fontSize < least)
                faults.push_back(pathOf(*o) + " text size " + std::to_string(text->fontSize));
        }
        if (!inside(screen, rect)) apart.push_back(o);  // a full-screen backdrop covers all
    }
    for (std::size_t i = 0; i < apart.size(); ++i) {
        for (std::size_t j = i + 1; j < apart.size(); ++j) {
            const GameObject& a = *apart[i];
            const GameObject& b = *apart[j];
            if (a.isChildOf(b) || b.isChildOf(a)) continue;  // a label on its button
            const Rect ra = uiRect(a);
            const Rect rb = uiRect(b);
            if (inside(ra, rb) || inside(rb, ra)) continue;  // a card under what it holds
            if (overlap(ra, rb)) faults.push_back(pathOf(a) + " overlaps " + pathOf(b));
        }
    }
    for (const GameObject* h : hidden) check(*h, faults);
}

class LayoutTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LayoutTest, ElementsStayOnScreenAndApart) {
    for (const char* language : {"IT", "EN"}) {
        EngineConfig config;
        config.persistentPrefs = false;
        Engine engine(config);
        engine.prefs().setString("Lingua", language);
        ASSERT_TRUE(engine.loadSceneNow(GetParam()));
        std::vector<std::string> faults;
        for (GameObject* root : engine.activeScene().rootObjects()) {
            if (root->getComponent<Canvas>()) check(*root, faults);
        }
        for (const std::string& fault : faults) ADD_FAILURE() << GetParam() << ": " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, LayoutTest,
                         ::testing::Values("Animate Panel", "Home", "Approfondimenti", "bisaccia",
                                           "sant'angelo dei lombardi"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace castelli
