#pragma once

namespace game {

// The data check's rules for the frames of what a player meets in a level:
// a boss shows a hurt clip when hit, an NPC breathes in an idle of at least
// two frames, a pickup plays a looping shine. RegisterPlayTypes calls it.
void RegisterObjectFrameChecks();

}  // namespace game
