// The names that tie the scenes to the code, checked before anything is played: every button of
// every scene calls an operation that its target's component has, every delayed call names an
// operation of the class that schedules it, and every state name has one home.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

std::vector<std::string> unresolvedBindings(const std::string& sceneName, int& bindings) {
    EngineConfig config;
    config.persistentPrefs = false;
    Engine engine(config);
    std::vector<std::string> faults;
    if (!engine.loadSceneNow(sceneName)) return {sceneName + ": does not load"};
    const ComponentRegistry& classes = ComponentRegistry::shared();
    engine.forEachObject(
        [&](GameObject& object) {
            const Button* button = object.getComponent<Button>();
            if (!button) return true;
            for (const ButtonBinding& binding : button->onClick) {
                ++bindings;
                const std::string where = sceneName + ": button \"" + object.name() + "\" calls " +
                                          binding.component + "." + binding.operation;
                const ComponentClass* cls = classes.find(binding.component);
                GameObject* target = binding.target.get();
                if (!cls)
                    faults.push_back(where + ": no such component class");
                else if (!cls->findOperation(binding.operation))
                    faults.push_back(where + ": no such operation");
                else if (!target)
                    faults.push_back(where + ": its target is gone");
                else if (!target->getComponent(binding.component))
                    faults.push_back(where + ": \"" + target->name() + "\" has no such component");
            }
            return true;
        },
        true);
    return faults;
}

TEST(WiringTest, EveryButtonOfEverySceneCallsAnOperationItsTargetHas) {
    const auto scenes = SceneRegistry::shared().entries();
    ASSERT_FALSE(scenes.empty());
    std::vector<std::string> faults;
    int bindings = 0;
    for (const SceneEntry& scene : scenes) {
        const std::vector<std::string> found = unresolvedBindings(scene.name, bindings);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    std::ostringstream report;
    for (const std::string& fault : faults) report << fault << "\n";
    EXPECT_TRUE(faults.empty()) << report.str();
    EXPECT_GT(bindings, 50);
}

// A delayed call is made by name on the calling component itself, so the name must be one of
// the operations of the class registered in the same source file.
TEST(WiringTest, EveryDelayedCallNamesAnOperationOfItsClass) {
    const std::filesystem::path src =
        std::filesystem::path(CASTELLI_TEST_DATA) / ".." / ".." / "src";
    const std::regex registration(R"(CASTELLI_REGISTER_COMPONENT\(\s*(\w+))");
    const std::regex delayed(R"(\binvoke\(\s*"(\w+)\")");
    int calls = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::vector<const ComponentClass*> owners;
        for (std::sregex_iterator m(text.begin(), text.end(), registration), end; m != end; ++m)
            if (const ComponentClass* cls = ComponentRegistry::shared().find((*m)[1].str()))
                owners.push_back(cls);
        // The engine's own files, and classes this program does not link, are not the game's.
        if (owners.empty() || entry.path().parent_path().filename() == "platform") continue;
        for (std::sregex_iterator m(text.begin(), text.end(), delayed), end; m != end; ++m) {
            ++calls;
            const std::string operation = (*m)[1].str();
            bool known = false;
            for (const ComponentClass* cls : owners) known = known || cls->findOperation(operation);
            EXPECT_TRUE(known) << entry.path().filename().string() << ": invoke(\"" << operation
                               << "\") names no operation of the classes registered there";
        }
    }
    EXPECT_GT(calls, 0);
}

TEST(WiringTest, EveryStateNameIsRegisteredOnce) {
    std::ostringstream twice;
    for (const std::string& name : StateRegistry::shared().registeredTwice()) twice << name << " ";
    EXPECT_EQ(twice.str(), "");
}

}  // namespace
}  // namespace castelli
