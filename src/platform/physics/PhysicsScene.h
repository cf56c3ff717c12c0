// The physics of one scene: a PhysicsWorld built from the scene's collider, rigid-body and
// character components, serving the frame through the ScenePhysics seam (Scene.h).
//
// A scene gets its world the first time one of its physics components goes live (or when a
// builder calls installPhysics). From then on:
// - a collider, rigid body or character joins the world when its component is switched on
//   (its object made or activated) and leaves it when switched off (deactivated, destroyed);
//   the world is brought up to date before each step and each cast or move; reading a
//   character's body brings only that capsule and the switches up to date;
// - trigger volumes, rigid bodies and characters follow their objects' transforms, so a pad
//   placed or turned after it was made, or a player moved by code, is where its object is;
//   dynamic bodies write their pose and velocity back to the object after each step;
// - static solid colliders (no Rigidbody) are checked a few per step, so one moved by hand is
//   followed within about a second and exactly from then on; a collider meant to move carries
//   a kinematic Rigidbody;
// - each step reports trigger enter/exit and collision enter pairs to both objects;
// - the engine's tap picker and the camera ray cast hit the nearest collider (trigger volumes
//   included) through a screen point;
// - the `touch NAME` script command moves the player's capsule into the object's trigger
//   volume, so the next step reports the enter as if the player had walked there.
//
// Sizes of shapes come from the components times the object's scale. Collider fields are read
// when the component goes live: switch it off and on to apply a change.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace castelli {

class CharacterController;
class Rigidbody;

/// A collider touched by a character's move.
struct ControllerHit {
    GameObject* object = nullptr;    ///< the object of the collider touched
    Rigidbody* rigidbody = nullptr;  ///< its rigid body, if it has one
    glm::vec3 point{0.0f};           ///< world contact point
    glm::vec3 normal{0.0f};          ///< surface normal, facing the capsule
    glm::vec3 moveDirection{0.0f};   ///< unit direction of the motion that hit it
    float moveLength = 0.0f;         ///< length of that motion before the hit, units
};

/// Called for each collider a character's move touches, before the move's flags and velocity
/// replace those of the previous move.
using ControllerHitCallback = std::function<void(const ControllerHit& hit)>;

class PhysicsScene final : public ScenePhysics {
  public:
    /// Statics checked for a hand-made move per step.
    static constexpr int kStaticChecksPerStep = 32;

    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene() override;
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    /// The world (for tests and benchmarks; game code goes through the scene's components).
    physics::PhysicsWorld& world() { return *world_; }
    /// The scene this physics serves.
    Scene& scene() const { return *scene_; }

    /// Brings the world in line with the components and transforms now.
    void sync();
    void step(float dt, std::vector<ContactEvent>& events) override;
    void objectDestroyed(GameObject& object) override;
    /// Notes that a physics component of `object` was switched on or off.
    void markChanged(GameObject& object);

    /// The nearest hit of a ray (default: solid colliders of the default ray-cast layers).
    std::optional<SceneHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    const physics::QueryFilter& filter = {});
    /// The nearest hit of a swept sphere.
    std::optional<SceneHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                       float maxDistance, const physics::QueryFilter& filter = {});
    /// The nearest hit of the ray from the main camera through `screenPoint` (pixels, y up),
    /// up to `maxDistance` (the camera's far clip when not positive), trigger volumes included,
    /// "Ignore Raycast" skipped. Nothing without a main camera.
    std::optional<SceneHit> cameraRayCast(glm::vec2 screenPoint, float maxDistance = 0.0f);

    /// The object behind a world id, or nullptr.
    GameObject* objectOf(physics::PhysicsId id) const;
    /// The ids the object has in the world now (colliders, triggers, body, character).
    std::vector<physics::PhysicsId> idsOf(const GameObject& object);
    /// The gravity vector, units per second squared.
    glm::vec3 gravity() const { return world_->gravity(); }
    /// Applies an impulse (kg·units/s) at a world point to the object's dynamic body.
    void applyImpulse(GameObject& object, glm::vec3 impulse, glm::vec3 worldPoint);

    /// The character body of the controller's object, or nullptr (not live, no world).
    physics::CharacterBody* characterOf(const CharacterController& controller);
    /// Moves the controller's capsule by `displacement` and its object with it.
    physics::CollisionFlags moveCharacter(CharacterController& controller, glm::vec3 displacement,
                                          float dt, const ControllerHitCallback& onHit);
    /// Places the controller's capsule inside the trigger volume of `target` (the enter is
    /// reported at the next step); "" when done, else why not.
    std::string moveIntoTrigger(CharacterController& controller, GameObject& target);

  private:
    struct Record;
    Record* recordOf(const GameObject& object);
    Record& ensureRecord(GameObject& object);
    void rebuild(Record& record);
    void clearParts(Record& record);
    void buildCharacter(Record& record, GameObject& object, bool wanted);
    void refreshLists();
    /// Rebuilds the objects whose physics components were switched on or off, and the lists.
    void applyMarked();
    void pushTransforms(bool includeStatics);
    /// Whether the object's transforms changed since the record's pose was taken (and notes
    /// that this change has been seen).
    bool takeNewStamp(Record& record, const GameObject& object);
    void pullBodies();
    void followCharacter(Record& record, GameObject& object);
    std::optional<SceneHit> toSceneHit(const std::optional<physics::RayHit>& hit) const;

    Scene* scene_;
    std::unique_ptr<physics::PhysicsWorld> world_;
    std::vector<std::unique_ptr<Record>> records_;  // by object slot index
    std::vector<ObjectRef> dirty_;
    std::vector<Record*> watched_;   // triggers, kinematic bodies, moved statics
    std::vector<Record*> statics_;   // solid colliders with no rigid body
    std::vector<Record*> dynamics_;  // dynamic rigid bodies
    std::vector<Record*> characters_;
    std::size_t staticCursor_ = 0;
    bool listsStale_ = false;
    std::vector<ContactEvent> scratch_;
};

/// The physics of `scene`, made and installed now if it has none.
PhysicsScene& installPhysics(Scene& scene);
/// The physics of `scene`, or nullptr.
PhysicsScene* physicsOf(const Scene& scene);
/// The physics of the object's scene, or nullptr.
PhysicsScene* physicsOf(const GameObject& object);

/// Applies an impulse (kg·units/s) at a world point to a dynamic rigid body; nothing for a
/// kinematic body or one that is not live in a world.
void addImpulse(Rigidbody& body, glm::vec3 impulse, glm::vec3 worldPoint);

}  // namespace castelli
