#pragma once
// GridLayout: lays the children of a UI object out in equal cells, in
// creation order, row by row from the top-left corner. The number of rows is
// fixed; a row holds the children's count divided by the rows, rounded up
// (the maze's 143 cells in 11 rows make rows of 13). Each child is given the
// cell's size and is anchored at the container's top-left corner. Children
// switched off keep no cell.
//
// The layout is made when the component starts and again before drawing
// whenever a setting or the number of children changed; layout() makes it at
// once (a scene that needs the places in the same frame calls it).

#include <cstddef>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine {

class GridLayout : public Behaviour {
 public:
  glm::vec2 cellSize{100.0f, 100.0f};  // canvas units
  glm::vec2 spacing{0.0f, 0.0f};       // canvas units between cells
  int rowCount = 1;                    // fixed number of rows, at least 1

  // Columns for the current children.
  int columnCount() const;
  void layout();

  void start() override { layout(); }
  void lateUpdate() override;

 private:
  size_t laidChildren_ = 0;
  glm::vec2 laidCell_{-1.0f}, laidSpacing_{-1.0f};
  int laidRows_ = 0;
};

}  // namespace engine
