// Named state values for scripts, and the whole-state dump.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/Prefs.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

// A static field can be read without a scene or an object. It is shared by the whole process, so a
// test that changes it has to put 3 back for the dump test.
struct Quiz {
    static inline int vite_int = 3;
};
class Enigma : public ComponentOf<Enigma> {
  public:
    int r = 0;
};
CASTELLI_REGISTER_STATE("Quiz.vite_int", [] { return nlohmann::json(Quiz::vite_int); });
// The object name sets a preference, not a requirement: that object's component is read if there
// is one, otherwise another live one serves.
CASTELLI_REGISTER_FIELD(Enigma, "Enigma.r", "Risposta_object",
                        [](const Enigma& c) { return nlohmann::json(c.r); });

TEST_F(EngineTest, StateValuesReadClassFieldsAndTheNamedObjectsComponent) {
    auto& reg = StateRegistry::shared();
    EXPECT_EQ(reg.read("Quiz.vite_int"), nlohmann::json(3));
    // A registered value without a component and an unknown name both read as nullopt, so a caller
    // cannot tell them apart by the result.
    EXPECT_EQ(reg.read("Enigma.r"), std::nullopt) << "no component yet";
    EXPECT_EQ(reg.read("Nope.x"), std::nullopt);

    scene().createObject("Elsewhere").addComponent<Enigma>().r = 1;
    EXPECT_EQ(reg.read("Enigma.r"), nlohmann::json(1)) << "the first live one";
    GameObject& named = scene().createObject("Risposta_object");
    named.addComponent<Enigma>().r = 7;
    // The named object was created later and is now inactive, yet its 7 must win over the 1 of the
    // older, active object.
    named.setActive(false);
    EXPECT_EQ(reg.read("Enigma.r"), nlohmann::json(7)) << "the named object wins, active or not";
}

TEST_F(EngineTest, DumpHoldsSceneObjectsPrefsAndState) {
    // Children are dumped in creation order, so the label is children[0] and the button
    // children[1] below.
    GameObject& canvas = scene().createObject("Canvas");
    GameObject& label = scene().createObject("Text (1)", &canvas);
    label.addComponent<Text>().text = "Domanda";
    GameObject& button = scene().createObject("Risposta 1", &canvas);
    button.addComponent<Button>().interactable = false;
    button.addComponent<Image>().color = Color::green();
    button.transform().setPosition({1, 2, 3});
    e().prefs().setString("Lingua", "IT");

    const nlohmann::json d = dumpState(e());
    EXPECT_EQ(d["scene"], "");
    const auto& children = d["objects"][0]["children"];
    EXPECT_EQ(children[0]["text"], "Domanda");
    EXPECT_EQ(children[1]["button"]["interactable"], false);
    EXPECT_EQ(children[1]["button"]["look"], "disabled");
    // Colours are written as four numbers from 0 to 255 in the order red, green, blue, alpha.
    EXPECT_EQ(children[1]["image"]["color"], nlohmann::json::array({0, 255, 0, 255}));
    EXPECT_EQ(children[1]["position"], nlohmann::json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(d["prefs"]["strings"]["Lingua"], "IT");
    EXPECT_EQ(d["state"]["Quiz.vite_int"], 3);
}

}  // namespace
}  // namespace castelli
