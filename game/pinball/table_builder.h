#pragma once
// The children's pinball table's measures, colours and the builder of its
// pieces, in world units with y up and the player at −z: the table lies on
// y = 0 and gravity (0, −4, −10) rolls the ball towards the player. The field
// runs from x = −4.5 to 3.6 (its centre line at x = −0.45) and from the drain
// at z = −7.9 to the top arc at z = 8; the launch lane runs up the right edge
// (x 3.8..4.5). Everything on the left half is mirrored to the right about
// the centre line. A glass pane at y = 0.75 keeps the ball (radius 0.3) on
// the table.
//
// Layers of the 3D view: −3 the frame, −2 the field, −1 the markings on it,
// 0 everything that stands on it, 1 the points pop-ups.

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace game::table {

using namespace engine;

// ---- the table's measures ----
constexpr float kCentreX = -0.45f;   // the field's centre line
constexpr float kFieldLeft = -4.6f;  // the left wall's centre
constexpr float kLaneWall = 3.7f;    // the lane's inner wall
constexpr float kOuterRight = 4.6f;  // the lane's outer wall
constexpr float kTopArcZ = 3.4f;     // where the side walls turn into the top arc
constexpr float kArcRadius = 4.6f;   // centred on (0, kTopArcZ): its top is at z = 8
constexpr float kBottom = -8.6f;
constexpr float kWallThickness = 0.2f;
constexpr float kWallHeight = 0.7f;      // drawn
constexpr float kColliderHeight = 1.0f;  // up to the glass
constexpr float kGlass = 0.75f;
constexpr float kBallRadius = 0.3f;
constexpr float kBallMass = 9.0f;
constexpr glm::vec3 kBallStart{4.15f, kBallRadius, -7.65f};
constexpr glm::vec3 kServeAt{4.15f, kBallRadius, -8.25f};
constexpr float kLaneStop = -8.05f;  // the lane's foot
constexpr float kLidLow = 2.8f;      // the inner wall's top end

// Main flippers: pivots, length, rest angle below the horizontal, swing.
constexpr glm::vec2 kLeftPivot{-2.5f, -5.75f};
constexpr float kFlipperLength = 1.65f;
constexpr float kFlipperRest = 28.0f;
constexpr float kFlipperSwing = 52.0f;
constexpr float kGuideOverPivot = 0.47f;  // the guide's end, straight over the pivot
// Small flippers.
constexpr glm::vec2 kLeftSmallPivot{-4.2f, 1.0f};
constexpr glm::vec2 kRightSmallPivot{3.3f, -1.2f};
constexpr float kSmallLength = 1.05f;
constexpr float kSmallRest = 25.0f;
constexpr float kSmallSwing = 45.0f;

// ---- colours: the menu picture's table ----
constexpr Color kFrame = hex(0x1e2f7a);
constexpr Color kField = hex(0x3a57d6);
constexpr Color kLaneFloor = hex(0x2c45b8);
constexpr Color kWall = hex(0x7fd1ff);
constexpr Color kRubber = hex(0x3fdc6a);
constexpr Color kFlipper = hex(0xe8343c);
constexpr Color kBall = hex(0xeef1f8);
constexpr Color kMarking = hex(0xffd21f);
constexpr Color kDrain = hex(0x14204f);

inline float mirrorX(float x) { return 2.0f * kCentreX - x; }
inline glm::vec2 mirror(glm::vec2 p) { return {mirrorX(p.x), p.y}; }
inline std::vector<glm::vec2> mirror(std::vector<glm::vec2> ps) {
  for (glm::vec2& p : ps) p = mirror(p);
  return ps;
}
inline glm::vec3 at(glm::vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }

class TableBuilder {
 public:
  explicit TableBuilder(Scene& s) : scene_(s) {}

  // A wall along a path: drawn as one mesh, solid as the same wall up to
  // the glass (one collider, so the wall's own behaviours hear its contacts).
  SceneObject& wall(const std::string& name, const std::vector<glm::vec2>& path, Color colour, float bounciness,
                    SceneObject* parent = nullptr) {
    SceneObject& o = parent ? parent->createChild(name) : scene_.create(name);
    o.add<MeshRenderer3D>(Mesh::wall(path, kWallThickness, kWallHeight), colour);
    const MeshPtr solid = Mesh::wall(path, kWallThickness, kColliderHeight);
    auto& shape = o.add<MeshCollider3D>();
    std::vector<glm::vec3> corners;
    for (const MeshVertex& v : solid->vertices) corners.push_back(v.position);
    shape.setMesh(std::move(corners), solid->triangles);
    shape.setBounciness(bounciness);
    shape.setFriction(0.2f);
    return o;
  }

  // A block: an outline raised to the wall's height; a convex one can be solid.
  SceneObject& block(const std::string& name, const std::vector<glm::vec2>& outline, Color colour, float bounciness,
                     bool solid = true) {
    // The object stands at the outline's centre, so that what it shows (a
    // points pop-up) appears over it.
    glm::vec2 centre(0.0f);
    for (glm::vec2 p : outline) centre += p;
    centre /= static_cast<float>(outline.size());
    std::vector<glm::vec2> local = outline;
    for (glm::vec2& p : local) p -= centre;
    SceneObject& o = scene_.create(name);
    o.transform().setLocalPosition(at(centre));
    o.add<MeshRenderer3D>(Mesh::extrude(local, kWallHeight), colour);
    if (!solid) return o;
    auto& hull = o.add<ConvexCollider3D>();
    std::vector<glm::vec3> points;
    for (glm::vec2 p : local) {
      points.push_back(at(p, 0.0f));
      points.push_back(at(p, kColliderHeight));
    }
    hull.setPoints(std::move(points));
    hull.setBounciness(bounciness);
    hull.setFriction(0.2f);
    return o;
  }

  // A flat marking on the field.
  SceneObject& marking(const std::string& name, const std::vector<glm::vec2>& outline, Color colour,
                       SceneObject* parent = nullptr) {
    SceneObject& o = parent ? parent->createChild(name) : scene_.create(name);
    auto& r = o.add<MeshRenderer3D>(Mesh::extrude(outline, 0.01f), colour);
    r.layer = -1;
    return o;
  }

  // A flipper: a tapered bar from its pivot, turned to its resting angle,
  // on a hinge to the table's body. `leftHanded`: the pivot on the left.
  template <class Script>
  SceneObject& flipper(const std::string& name, glm::vec2 pivot, float length, float rest, float swing, bool leftHanded,
                       RigidBody3D& table, const ClipPtr& flip) {
    SceneObject& o = scene_.create(name);
    o.transform().setLocalPosition(at(pivot, 0.05f));
    const float turn = leftHanded ? rest : 180.0f - rest;
    o.transform().setLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));
    const float rBase = 0.28f * length / kFlipperLength + 0.02f, rTip = 0.13f;
    std::vector<glm::vec2> outline;
    for (glm::vec2 p : arcPoints({0, 0}, rBase, 90.0f, 270.0f, 7)) outline.push_back(p);
    for (glm::vec2 p : arcPoints({length, 0}, rTip, -90.0f, 90.0f, 7)) outline.push_back(p);
    auto& shape = o.add<MeshRenderer3D>(Mesh::extrude(outline, 0.5f), kFlipper);
    (void)shape;
    SceneObject& cap = o.createChild("Cap");
    cap.transform().setLocalPosition({0, 0.5f, 0});
    cap.add<MeshRenderer3D>(Mesh::cylinder(rBase * 0.45f, 0.06f, 12), kWhite);
    auto& hull = o.add<ConvexCollider3D>();
    std::vector<glm::vec3> points;
    for (glm::vec2 p : outline) {
      points.push_back(at(p, 0.0f));
      points.push_back(at(p, 0.5f));
    }
    hull.setPoints(std::move(points));
    hull.setBounciness(0.25f);
    hull.setFriction(0.4f);
    auto& body = o.add<RigidBody3D>();
    body.setMass(1.0f);
    body.setAngularDamping(0.0f);
    body.setGravityScale(1.0f);
    auto& hinge = o.add<HingeJoint3D>();
    hinge.connectedBody = table;
    hinge.axis = {0, leftHanded ? -1.0f : 1.0f, 0};
    hinge.useLimits = true;
    hinge.limits = {0.0f, swing};
    hinge.useSpring = true;
    hinge.spring = {6.0f, 0.2f, 0.0f};
    o.add<AudioSource>();
    auto& script = o.add<Script>();
    script.soundClip = flip;
    return o;
  }

 private:
  Scene& scene_;
};

}  // namespace game::table
