// The class table: operation arguments, messages and lookups by class name.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace castelli {
namespace {

// Calls game components by class and operation name, the way data rather than code would. Label
// and Mover register their setters under string names; callOperation targets one component, while
// sendMessage tries those on an object. Both pass a loosely typed argument that is converted to
// the setter's parameter type. A call that cannot be made is refused with a warning, which the
// fixture collects in warnings_.
class Label : public ComponentOf<Label> {
  public:
    std::string text;
    void SetLabel(const std::string& t) { text = t; }
};
CASTELLI_REGISTER_COMPONENT(Label, [](auto& ops) { ops.add("SetLabel", &Label::SetLabel); });

class Mover : public ComponentOf<Mover> {
  public:
    float speed = 0;
    int steps = 0;
    bool on = false;
    void SetSpeed(float s) { speed = s; }
    void SetSteps(int n) { steps = n; }
    void SetOn(bool b) { on = b; }
};
CASTELLI_REGISTER_COMPONENT(Mover, [](auto& ops) {
    // The three setters take float, int and bool, so calls by name go through a different
    // conversion for each.
    ops.add("SetSpeed", &Mover::SetSpeed)
        .add("SetSteps", &Mover::SetSteps)
        .add("SetOn", &Mover::SetOn);
});

TEST(OpArgs, ConvertSensiblyOrRefuse) {
    using S = std::string;
    EXPECT_EQ(opArgToInt(S("3")), 3);
    EXPECT_EQ(opArgToInt(S("-12")), -12);
    // A float converts only when it is whole: 3.0 gives 3, while 3.5 below is refused rather than
    // cut to 3.
    EXPECT_EQ(opArgToInt(3.0f), 3);
    EXPECT_EQ(opArgToInt(S("3.5")), std::nullopt);
    EXPECT_EQ(opArgToInt(3.5f), std::nullopt);
    EXPECT_EQ(opArgToInt(S("")), std::nullopt);
    // Too large for a 32-bit int (at most 2147483647), so it is refused instead of wrapping or
    // clamping.
    EXPECT_EQ(opArgToInt(S("99999999999")), std::nullopt);
    EXPECT_EQ(opArgToInt(OpArg{}), std::nullopt);
    EXPECT_EQ(opArgToFloat(S("2.5")), 2.5f);
    EXPECT_EQ(opArgToFloat(4), 4.0f);
    // Float parsers commonly accept this word, but a value that is not finite must not reach a
    // component.
    EXPECT_EQ(opArgToFloat(S("nan")), std::nullopt);
    EXPECT_EQ(opArgToFloat(S("1e999")), std::nullopt);
    EXPECT_EQ(opArgToString(7), "7");
    // The nearest float is about 0.89999998; the text must be the short form that reads back as
    // the same float.
    EXPECT_EQ(opArgToString(0.9f), "0.9");
    EXPECT_EQ(opArgToBool(S("true")), true);
    EXPECT_EQ(opArgToBool(0), false);
    EXPECT_EQ(opArgToBool(S("yes")), std::nullopt);
}

TEST_F(EngineTest, OperationsByNameTakeConvertedArguments) {
    GameObject& o = scene().createObject("Cube");
    auto& mover = o.addComponent<Mover>();
    EXPECT_TRUE(callOperation(mover, "SetSpeed", std::string("2.5")));
    EXPECT_TRUE(callOperation(mover, "SetSteps", 4.0f));
    EXPECT_TRUE(callOperation(mover, "SetOn", 1));
    EXPECT_EQ(mover.speed, 2.5f);
    EXPECT_EQ(mover.steps, 4);
    EXPECT_TRUE(mover.on);
    EXPECT_FALSE(callOperation(mover, "SetSteps"));  // an argument is needed
    EXPECT_FALSE(callOperation(mover, "Fly"));
    EXPECT_EQ(warnings_.size(), 2u);
    EXPECT_EQ(o.getComponent("Mover"), &mover);
    EXPECT_EQ(mover.className(), "Mover");
    EXPECT_EQ(e().findComponentByClass("Mover"), &mover);
}

TEST_F(EngineTest, SendMessageReachesEveryReceiverOrWarns) {
    GameObject& cube = scene().createObject("Cube");
    auto& a = cube.addComponent<Label>();
    cube.addComponent<Mover>();
    auto& b = cube.addComponent<Label>();
    // The result counts the components that took the message. Mover has no such operation and is
    // passed over without a warning; the warning below comes when nobody on the object answers.
    EXPECT_EQ(sendMessage(cube, "SetLabel", std::string("Up")), 2);
    EXPECT_EQ(a.text, "Up");
    EXPECT_EQ(b.text, "Up");
    EXPECT_TRUE(warnings_.empty());
    GameObject& bare = scene().createObject("Bare");
    EXPECT_EQ(sendMessage(bare, "SetLabel", std::string("Down")), 0);
    EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(EngineTest, ComponentsAddedByNameAndRemovedAtTheEndOfTheFrame) {
    GameObject& o = scene().createObject("Thing");
    Component* label = o.addComponent("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(o.addComponent("NoSuchClass"), nullptr);
    // Taken before the removal so that it can show the component dying: the reference turns false,
    // whereas the raw label pointer must not be used after the frame.
    ComponentRef<Label> ref(o.getComponent<Label>());
    o.removeComponent(*label);
    EXPECT_TRUE(ref);  // still there during the frame
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.getComponent<Label>(), nullptr);
}

}  // namespace
}  // namespace castelli
