#pragma once
// Finding objects by tag ("GameController", "Player", "Music"), among the
// active objects of the active scene and then those kept across scenes, in
// tree order. Objects switched off (themselves or through a parent) are not
// found, so a template kept switched off is never mistaken for the real thing.

#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// The first active object with the tag, or null.
SceneObject* findWithTag(std::string_view tag);
// Every active object with the tag.
std::vector<SceneObject*> findAllWithTag(std::string_view tag);

}  // namespace engine
