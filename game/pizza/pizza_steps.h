#pragma once
// The pizza's ten steps as one table, read by the scene builder (where each
// piece rests, which pictures the pieces and the first signs start with) and
// by the controller (what a drop must carry, how many drops a step wants,
// which sign shows it, where a piece comes back to, what a phase brings).
//
// Row i is step i and also piece i under listTouch: the pieces of a phase are
// the rows of that phase, dealt in random order among themselves at the start
// (the base pieces their pictures, the topping pieces theirs), so a piece's
// row says where it rests and which phase it plays in, not which step it is.

#include <array>
#include <cstddef>

namespace game::pizza {

enum class Phase {
  Base,       // the plate, the dough, the tomato and the cheese, one drop each, in that order
  Toppings,   // four toppings, each dropped 3 to 9 times, counted aloud
  Finishing,  // the cutter cuts, the mouth eats
};

enum class Step : int { Plate, Dough, Tomato, Cheese, Topping1, Topping2, Topping3, Topping4, Cut, Eat };

struct StepRow {
  Step step;
  Phase phase;
  // The name of the picture the dropped piece must show; a topping's is
  // drawn at the start (empty here).
  const char* picture;
  // The right drops the step wants; a topping's number is drawn at the start.
  int drops;
  int sign;   // the sign (0 to 3) that shows the step and its progress
  int place;  // the starting place (0 to 3) where piece i rests and comes back to
  int layer;  // the pizza's layer (pizzaArray) a right drop shows, cuts or bites; -1 for none
};

inline constexpr std::array<StepRow, 10> kSteps = {{
    {Step::Plate, Phase::Base, "plat", 1, 0, 0, 0},
    {Step::Dough, Phase::Base, "base", 1, 1, 1, 1},
    {Step::Tomato, Phase::Base, "tomaca", 1, 2, 2, 2},
    {Step::Cheese, Phase::Base, "formatge", 1, 3, 3, 3},
    {Step::Topping1, Phase::Toppings, "", 2, 0, 0, -1},
    {Step::Topping2, Phase::Toppings, "", 2, 1, 1, -1},
    {Step::Topping3, Phase::Toppings, "", 2, 2, 2, -1},
    {Step::Topping4, Phase::Toppings, "", 2, 3, 3, -1},
    {Step::Cut, Phase::Finishing, "tallar", 1, 1, 1, 4},
    {Step::Eat, Phase::Finishing, "menjar", 1, 2, 2, 5},
}};

inline constexpr int kStepCount = static_cast<int>(kSteps.size());
inline constexpr int kPlaces = 4;
inline constexpr int kToppingKinds = 4;
// The pizza's pictures (the base pieces', the cutter's, the mouth's) lie under this folder.
inline constexpr const char* kPictureFolder = "pizza/";

constexpr const StepRow& row(int step) { return kSteps[static_cast<std::size_t>(step)]; }
constexpr const StepRow& row(Step step) { return row(static_cast<int>(step)); }
constexpr int index(Step step) { return static_cast<int>(step); }

// The first step of a phase (the rows of a phase stand together, in play order).
constexpr int firstStepOf(Phase phase) {
  for (int i = 0; i < kStepCount; ++i)
    if (row(i).phase == phase) return i;
  return kStepCount;
}

// Which topping kind a topping step asks for: 1 to 4, the folder under zonaObjectes.
constexpr int toppingKind(int step) { return step - firstStepOf(Phase::Toppings) + 1; }

// The rows are in play order, phase after phase, and every phase has a row.
static_assert([] {
  for (int i = 0; i < kStepCount; ++i) {
    if (index(row(i).step) != i) return false;
    if (i > 0 && row(i).phase < row(i - 1).phase) return false;
    if (row(i).sign < 0 || row(i).sign >= kPlaces || row(i).place < 0 || row(i).place >= kPlaces) return false;
  }
  return firstStepOf(Phase::Finishing) < kStepCount &&
         firstStepOf(Phase::Finishing) - firstStepOf(Phase::Toppings) == kToppingKinds;
}());

}  // namespace game::pizza
