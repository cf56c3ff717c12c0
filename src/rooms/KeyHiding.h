// Hiding the keys of a castle's rooms: four look-alike copies of the scene's key object at the
// castle's four fixed spots, each turned to lie the right way on its surface, one of them drawn
// at random and named "vera" (the right key). The other three keep their copy name,
// "Chiave(Clone)" (or "Chiave_Santangelo(Clone)" in Sant'Angelo), which is how the pick-up
// trigger on the player tells a wrong key.
//
// The five castles share one design: `Bisaccia`, `Monteverde`, `Morra`, `Santangelo` and
// `Torella` differ only in their table of spots and turns. The keys are placed when the
// component is created, so every load of the rooms (a restart included) draws the right key
// anew.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace castelli {

/// Where one key lies: its world position, units, and its turn, Euler degrees applied to an
/// unrotated copy about its own axes.
struct KeySpot {
    glm::vec3 position{0.0f};
    glm::vec3 turn{0.0f};
};

/// The four key spots of the castle whose key-hiding component is `componentName` ("Morra"), in
/// order; empty for any other name.
std::span<const KeySpot> keySpotsOf(std::string_view componentName);
/// The four key spots of the castle whose rooms scene is `sceneName`; empty for any other name.
std::span<const KeySpot> keySpotsOfScene(std::string_view sceneName);

/// What the five key-hiding components share.
class KeyHiding : public Component {
  public:
    ObjectRef chiave;               ///< the key object to copy (a template of the scene)
    std::vector<glm::vec3> punti;   ///< the key spots, filled at creation
    int posizione = -1;             ///< index in punti of the right key
    std::vector<ObjectRef> chiavi;  ///< the four copies, in the order of punti

    /// Places the four keys and draws the right one.
    void awake() override;
    /// The castle's spots and turns.
    virtual std::span<const KeySpot> spots() const = 0;

  protected:
    KeyHiding() = default;
    KeyHiding(const KeyHiding&) = default;
};

/// Gives a key-hiding component its copy and its castle's table.
template <class Self>
class KeyHidingOf : public KeyHiding {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
    std::span<const KeySpot> spots() const override { return keySpotsOf(Self::kName); }
};

class Bisaccia final : public KeyHidingOf<Bisaccia> {
  public:
    static constexpr std::string_view kName = "Bisaccia";
};
class Monteverde final : public KeyHidingOf<Monteverde> {
  public:
    static constexpr std::string_view kName = "Monteverde";
};
class Morra final : public KeyHidingOf<Morra> {
  public:
    static constexpr std::string_view kName = "Morra";
};
class Santangelo final : public KeyHidingOf<Santangelo> {
  public:
    static constexpr std::string_view kName = "Santangelo";
};
class Torella final : public KeyHidingOf<Torella> {
  public:
    static constexpr std::string_view kName = "Torella";
};

}  // namespace castelli
