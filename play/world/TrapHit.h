#pragma once
// What every trap does to what it touches: only an object tagged "Player"
// counts, and the hit goes to that object's player receiver. The direction
// flag says whether the trap's own object carries the direction mark; the
// position is the trap's own.
namespace engine {
class Collider2D;
class Component;
}  // namespace engine

namespace game {

bool IsPlayer(const engine::Collider2D& other);

// True when `other` is tagged "Player". A "Player" object without a player
// receiver takes nothing (and the caller may still react to the touch).
bool HurtPlayer(const engine::Component& trap, engine::Collider2D& other, float damage);

}  // namespace game
