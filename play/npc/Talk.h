#pragma once
// What the NPCs share: the player test of their trigger, the click, the
// player's control and the scene's book.
#include "engine/physics/Collider2D.h"

namespace game {

class INPCUI;

namespace talk {

bool IsPlayer(const engine::Collider2D& other);
void PlayClick();
// The player's control, through its hub; nothing without a player.
void SetPlayerControl(bool active);
// The first-play guide of the slot is still to be shown.
bool GuidePending();
// The hub's dialogue book, or none (logged once per caller) without a hub or a book.
INPCUI* Book(const engine::Component& caller);
// The speaker the hub records is `caller`'s object.
bool IsSpeaker(const engine::Component& caller);

}  // namespace talk
}  // namespace game
