#pragma once
// "Keep every game offline", the grown-ups' switch of a page: when on, the
// page downloads every game's resources it has not kept yet, so that the
// games play without a connection, and says beforehand how much that takes.
// The switch is kept in the preferences (KEEP_OFFLINE, 0/1, off unless a
// grown-up turns it on) and the page is told again at each start, so a
// download cut short by a reload goes on. On a device, whose install holds
// every game, there is nothing to keep and the row is not built.

#include <cstdint>
#include <string>

#include "engine/engine.h"

namespace game {

class ParentalScreen;

namespace keep_offline {

inline constexpr const char* kKey = "KEEP_OFFLINE";

// The grown-ups' answer as stored; anything but 0 or 1 reads as off, with a line in the log.
bool asked();
// Stores the answer and tells the platform to start or stop.
void setAsked(bool on);
// At start: tells the platform to go on keeping when a grown-up asked for it before.
void resume();

// "12.3 MB" (a tenth up), with a comma for the decimals in Spanish and Portuguese (language 1, 2).
std::string megabytes(int64_t bytes, int language);
// What the row says of the platform's keeping, in the language (0 English, 1 Spanish, 2 Portuguese).
std::string caption(const engine::Platform::OfflineKeeping& k, int language);

}  // namespace keep_offline

// The row on the grown-ups' screen: a cloud raining a down arrow on a house,
// the caption (the switch, then how much is still to download or how far it
// has come) and a bar of what is kept. A press turns the switch; the row
// follows the platform's download as it goes.
class KeepOfflineRow : public engine::Behaviour {
 public:
  engine::Ref<ParentalScreen> screen;  // for its click
  engine::Ref<engine::Text> caption;
  engine::Ref<engine::Image> bar;  // filled by the share kept

  void start() override;
  void update() override;
  void toggle();

 private:
  void show();
  bool told_ = false;  // "every game kept" logged once the bar is full
};

}  // namespace game
