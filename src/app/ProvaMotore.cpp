// "Prova Motore": one scene with a little of everything a script can reach.
//
//   Motore                       ProvaMotore: a counter, a message, a delayed call, a file
//   Giocatore                    stands in for the player's body (`touch` moves it)
//   Leggio (tag Bersaglio)       a spot to touch
//   Insegna                      a 3D text
//   Colonna x3                   three objects of one name (`expect count`)
//   Canvas
//     Panel
//       Button (1)  "Conta"      centre (960, 540): counts one
//       Bloccato                 not interactable
//       Coperto, Velo            a button under an opaque image
//       Conteggio, Messaggio     labels
//     Trascina                   centre (480, 540): reports the drag it gets, "dx dy"
//     Nascosto (inactive)        with the button Dentro
//     Domanda                    Giusta / Sbagliata answer buttons, Esito label
#include "app/ProvaMotore.h"

#include <cmath>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "platform/script/ScriptHooks.h"

namespace castelli {
namespace {

// Builds a small scene by code and lets scripts drive it and read it back. Buttons call operations
// of the component on "Motore" by name, and these change a class-wide counter or the last message,
// then write the result to labels looked up by path. The registrations expose the same values as
// JSON, so a script can check the state and the screen separately. The touch and answer handlers
// installed at the end wrap the ones in place at that moment and pass calls on while another scene
// is in play.
constexpr std::string_view kSceneName = "Prova Motore";

// A path that finds no object, or an object without a Text, is skipped silently, so the operations
// below also work without their label.
void setLabel(std::string_view path, std::string text) {
    if (GameObject* object = engine().find(path)) {
        if (Text* label = object->getComponent<Text>()) label->text = std::move(text);
    }
}

class ProvaMotore : public ComponentOf<ProvaMotore> {
  public:
    static inline int conteggio = 0;  // class-wide, like the game's level state
    std::string ultimo;               // the last message shown
    float spostamento = 0.0f;         // how far the "Horizontal" axis has pushed, in units

    void Conta() { Aggiungi(1); }
    // The counter changes before the label: with 2 counted, Aggiungi(3) stores 5 and then shows
    // "5". The registered state reads the counter, not the label.
    void Aggiungi(int amount) {
        conteggio += amount;
        setLabel("Canvas/Panel/Conteggio", std::to_string(conteggio));
    }
    // The copy into `ultimo` has to come before the move, which leaves `text` without a value to
    // rely on.
    void Scrivi(std::string text) {
        ultimo = text;
        setLabel("Canvas/Panel/Messaggio", std::move(text));
    }
    // The operation is named by a string the compiler does not check, so renaming Conta means
    // changing this, the registration and the button bindings together.
    void Ritarda(float seconds) { invoke("Conta", seconds); }
    // Writes only when dataFilePath gives a path for the name; otherwise no file is made.
    void Salva(std::string name) {
        if (auto path = dataFilePath(name)) writeFileAtomically(*path, "prova\n");
    }
    // A toggle: the scene starts "Nascosto" inactive, so the first call shows it and the second
    // hides it. This relies on finding an inactive object by its path.
    void Mostra() {
        if (GameObject* hidden = engine().find("Canvas/Nascosto")) {
            hidden->setActive(!hidden->activeSelf());
        }
    }
    // One call takes one of the three objects that share the name.
    void Distruggi() { engine().destroy(engine().findByName("Colonna", true)); }
    void Giusto() { setLabel("Canvas/Domanda/Esito", "giusto"); }
    void Sbagliato() { setLabel("Canvas/Domanda/Esito", "sbagliato"); }

    void update(float dt) override {
        const Input& in = engine().input();
        if (in.keyDown(Key::Escape)) Scrivi("Escape");
        // Scaling by dt makes the push independent of the frame rate: a full axis adds 60 units a
        // second, so 1 in a frame of 1/60 s and 30 in half a second.
        spostamento += in.rawAxis("Horizontal") * dt * 60.0f;
        GameObject* player = engine().findByName("Giocatore");
        GameObject* lectern = engine().findByName("Leggio");
        // The test on `ultimo` stops the message from being written again on each frame the player
        // stays near. Another message is replaced while he stands there, even "Escape" within the
        // same update. The distance must be under 0.5: from a lectern at x = 5, a player at 5.3
        // counts and one at 5.5 does not.
        if (player && lectern && ultimo != "Leggio toccato" &&
            glm::distance(player->transform().position(), lectern->transform().position()) < 0.5f) {
            Scrivi("Leggio toccato");
        }
    }
};

// These strings are what button() binds to, so an operation needs an entry here before a button
// can name it.
CASTELLI_REGISTER_COMPONENT(ProvaMotore, [](auto& ops) {
    ops.add("Conta", &ProvaMotore::Conta)
        .add("Aggiungi", &ProvaMotore::Aggiungi)
        .add("Scrivi", &ProvaMotore::Scrivi)
        .add("Ritarda", &ProvaMotore::Ritarda)
        .add("Salva", &ProvaMotore::Salva)
        .add("Mostra", &ProvaMotore::Mostra)
        .add("Distruggi", &ProvaMotore::Distruggi)
        .add("Giusto", &ProvaMotore::Giusto)
        .add("Sbagliato", &ProvaMotore::Sbagliato);
});

// Reads the static directly and needs no instance, unlike the two fields below, which are read
// from a component.
CASTELLI_REGISTER_STATE("ProvaMotore.conteggio",
                        [] { return nlohmann::json(ProvaMotore::conteggio); });
CASTELLI_REGISTER_FIELD(ProvaMotore, "ProvaMotore.ultimo", "Motore",
                        [](const ProvaMotore& c) { return nlohmann::json(c.ultimo); });
CASTELLI_REGISTER_FIELD(ProvaMotore, "ProvaMotore.spostamento", "Motore",
                        [](const ProvaMotore& c) { return nlohmann::json(c.spostamento); });
CASTELLI_REGISTER_STATE("ProvaMotore.lettere", [] {
    return nlohmann::json::array({"C", "-", "S", "-"});  // a letters line, as the quiz keeps one
});
// Gives JSON null without an engine or a player, otherwise [x, y, z]. After touching "Leggio" it
// reads [5, 0, 2].
CASTELLI_REGISTER_STATE("ProvaMotore.giocatore", [] {
    Engine* e = Engine::current();
    GameObject* player = e ? e->findByName("Giocatore") : nullptr;
    if (!player) return nlohmann::json();
    const glm::vec3 p = player->transform().position();
    return nlohmann::json::array({p.x, p.y, p.z});
});

// Reports the drag it receives as "dx dy" in reference units, rounded.
class ProvaTrascina : public ComponentOf<ProvaTrascina> {
  public:
    bool handlesPointer() const override { return true; }
    // Measures from press to release, whatever path the pointer took between. Halves round away
    // from zero, so a move of (120.4, -35.5) reads "120 -36". The child named "Text" must carry a
    // Text component, as it is used without a check.
    void onPointerUp(const PointerEvent& event) override {
        const glm::vec2 d = event.position - event.pressPosition;
        if (GameObject* label = gameObject().child("Text")) {
            label->getComponent<Text>()->text =
                std::to_string(std::lround(d.x)) + " " + std::to_string(std::lround(d.y));
        }
    }
};
CASTELLI_REGISTER_COMPONENT(ProvaTrascina);

GameObject& uiObject(Scene& scene, std::string name, GameObject& parent, glm::vec2 anchor,
                     glm::vec2 position, glm::vec2 size) {
    GameObject& object = scene.createObject(std::move(name), &parent);
    object.addComponent<RectTransform>().place(anchor, position, size);
    return object;
}

GameObject& label(Scene& scene, std::string name, GameObject& parent, glm::vec2 position,
                  std::string text) {
    GameObject& object =
        uiObject(scene, std::move(name), parent, {0.5f, 0.5f}, position, {400, 80});
    object.addComponent<Text>().text = std::move(text);
    return object;
}

GameObject& button(Scene& scene, std::string name, GameObject& parent, glm::vec2 anchor,
                   glm::vec2 position, GameObject& target, std::string operation) {
    GameObject& object = uiObject(scene, std::move(name), parent, anchor, position, {300, 100});
    object.addComponent<Image>();
    object.addComponent<Button>().bind(target, "ProvaMotore", std::move(operation));
    GameObject& text = scene.createObject("Text", &object);
    text.addComponent<RectTransform>().stretch();
    // The caption is read back from the object because `name` was moved into it above.
    text.addComponent<Text>().text = object.name();
    return object;
}

void buildProvaMotore(Scene& scene) {
    // The counter outlives the scene, so without this reset a reloaded scene would show "0" while
    // still holding the old count.
    ProvaMotore::conteggio = 0;
    // Made before the canvas because each button needs it as the target of its binding.
    GameObject& motore = scene.createObject("Motore");
    motore.addComponent<ProvaMotore>();
    scene.createObject("Giocatore");
    GameObject& lectern = scene.createObject("Leggio");
    // Lets a script reach the lectern as "tag:Bersaglio" as well as by name.
    lectern.setTag("Bersaglio");
    lectern.transform().setPosition({5.0f, 0.0f, 2.0f});
    scene.createObject("Insegna").addComponent<TextMesh>().text = std::string(kSceneName);
    // They stand at x = 0, 2 and 4 under one name, so a count by name finds three.
    for (int i = 0; i < 3; ++i) {
        scene.createObject("Colonna").transform().setPosition({2.0f * i, 0.0f, 5.0f});
    }

    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& panel = scene.createObject("Panel", &canvas);
    panel.addComponent<RectTransform>().stretch();
    button(scene, "Button (1)", panel, {0.5f, 0.5f}, {0, 0}, motore, "Conta");
    button(scene, "Bloccato", panel, {0.5f, 0.5f}, {0, -200}, motore, "Conta")
        .getComponent<Button>()
        ->interactable = false;
    button(scene, "Coperto", panel, {0.85f, 0.5f}, {0, 0}, motore, "Conta");
    // Made after "Coperto" so that it lies on top of it. At the same centre, 400x200 over 300x100
    // leaves 50 units to spare on every side, so no edge of the button can be pressed.
    uiObject(scene, "Velo", panel, {0.85f, 0.5f}, {0, 0}, {400, 200}).addComponent<Image>();
    label(scene, "Conteggio", panel, {0, 200}, "0");
    label(scene, "Messaggio", panel, {0, 300}, "");

    // Spans x from 280 to 680, clear of "Button (1)", which begins at 810.
    GameObject& drag = uiObject(scene, "Trascina", canvas, {0.25f, 0.5f}, {0, 0}, {400, 400});
    drag.addComponent<ProvaTrascina>();
    GameObject& dragLabel = scene.createObject("Text", &drag);
    dragLabel.addComponent<RectTransform>().stretch();
    dragLabel.addComponent<Text>();

    GameObject& hidden = uiObject(scene, "Nascosto", canvas, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    button(scene, "Dentro", hidden, {0.5f, 0.5f}, {0, -400}, motore, "Conta");
    // Switching off the parent is enough: "Dentro" is then inactive in the hierarchy without being
    // changed itself.
    hidden.setActive(false);

    GameObject& question = uiObject(scene, "Domanda", canvas, {0.5f, 0.1f}, {0, 0}, {1200, 150});
    // The answer handler finds this button and the next by their full paths, so a new name here
    // must be changed there too.
    button(scene, "Giusta", question, {0.25f, 0.5f}, {0, 0}, motore, "Giusto");
    button(scene, "Sbagliata", question, {0.75f, 0.5f}, {0, 0}, motore, "Sbagliato");
    label(scene, "Esito", question, {0, 100}, "");
}

// The handlers are set process-wide and can be called when no engine exists, hence the null test.
bool inProvaMotore() {
    Engine* e = Engine::current();
    return e && e->activeSceneName() == kSceneName;
}

}  // namespace

void addProvaMotoreScene(Engine& host) {
    // After the game's scenes, so the game's build indices stay as they are.
    host.scenes().add(std::string(kSceneName), 1000, buildProvaMotore);

    // The stand-ins answer only inside this scene; elsewhere the game's handlers (if any) do.
    TouchHandler gameTouch = touchHandler();
    // An empty string means the touch was done; other text is the reason it was not. The earlier
    // handler is captured by value, since this call takes its place.
    setTouchHandler([gameTouch](std::string_view target) -> std::string {
        if (!inProvaMotore()) {
            return gameTouch ? gameTouch(target) : "the player's body is not built yet";
        }
        Engine& e = *Engine::current();
        // The prefix is four characters long, matching the substr(4) calls: "tag:Bersaglio" looks
        // for the tag "Bersaglio".
        const bool byTag = target.starts_with("tag:");
        GameObject* spot = byTag ? e.findWithTag(target.substr(4)) : e.findByName(target);
        if (!spot) {
            return std::string(byTag ? "no active object tagged " : "no active object named ") +
                   std::string(byTag ? target.substr(4) : target);
        }
        // A touch is only a move onto the spot; the component's next update measures the distance
        // and writes the message.
        if (GameObject* player = e.findByName("Giocatore")) {
            player->transform().setPosition(spot->transform().position());
        }
        return {};
    });
    AnswerHandler gameAnswer = answerHandler();
    setAnswerHandler([gameAnswer](bool right) -> std::string {
        if (!inProvaMotore())
            return gameAnswer ? gameAnswer(right) : "the quiz answers are not built yet";
        GameObject* pick =
            engine().find(right ? "Canvas/Domanda/Giusta" : "Canvas/Domanda/Sbagliata");
        // Checks the whole hierarchy, so a button whose parent is hidden also counts as no open
        // question.
        if (!pick || !pick->activeInHierarchy()) return "no question is open";
        // Queues a press instead of calling Giusto or Sbagliato, so the answer takes the button's
        // own path and the label changes once the input is handled, not on return.
        engine().input().queueButtonPress(pick->ref());
        return {};
    });
}

}  // namespace castelli
