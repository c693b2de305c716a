// The script's `dump`: an object, or the scene's top objects, as one JSON line.

#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include "engine/app/screen_rect.h"
#include "engine/app/script.h"
#include "engine/engine.h"

namespace engine {

std::string ScriptRunner::dump(const SceneObject& o) const {
  nlohmann::json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  const glm::vec3 p = o.transform().position();
  j["position"] = {p.x, p.y, p.z};
  // World rotation as angles in degrees about x, y and z (z turns a picture on the screen).
  const glm::vec3 turn = glm::degrees(glm::eulerAngles(o.transform().rotation()));
  j["rotation"] = {turn.x, turn.y, turn.z};
  const glm::vec3 scale = o.transform().lossyScale();
  j["scale"] = {scale.x, scale.y, scale.z};
  if (const std::optional<Rect> r = screenRectOf(o)) j["rect"] = {r->x, r->y, r->width, r->height};
  if (auto* t = o.get<Text>()) j["text"] = t->text();
  if (auto* img = o.get<Image>()) {
    j["picture"] = img->spriteName();
    j["fill"] = img->fillAmount();
  } else if (auto* raw = o.get<RawImage>()) {
    j["picture"] = raw->textureName();
  } else if (auto* mesh = o.get<MeshRenderer3D>()) {
    if (mesh->texture()) j["picture"] = mesh->texture()->name();
    const Color c = mesh->color();
    j["color"] = {c.r, c.g, c.b, c.a};
  }
  if (auto* g = o.get<Graphic>()) {
    const Color c = g->color();
    j["color"] = {c.r, c.g, c.b, c.a};
  }
  if (auto* b = o.get<Button>()) j["buttonEnabled"] = b->interactable();
  if (auto* anim = o.get<Animator>()) j["state"] = anim->currentState();
  j["children"] = nlohmann::json::array();
  for (const auto& ch : o.children()) j["children"].push_back(ch->name());
  j["components"] = nlohmann::json::array();
  for (const auto& c : o.components()) {
    const Behaviour& component = *c;
    j["components"].push_back(typeName(typeid(component)));
  }
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ScriptRunner::dumpRoots() const {
  nlohmann::json j;
  j["path"] = "/";
  j["scene"] = Scenes::activeName();
  j["children"] = nlohmann::json::array();
  for (const auto& root : world().scene().top().children()) j["children"].push_back(root->name());
  // Objects kept across scene loads (a shown ad's card) are found from "/" too.
  for (const auto& kept : world().persistent().children()) j["children"].push_back(kept->name());
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
