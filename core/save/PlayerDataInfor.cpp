/*
 * Gives a default-built profile its identity; the other constructor takes only the entered
 * details.
 */
#include "core/save/PlayerDataInfor.h"

#include "engine/crypto/SecureRandom.h"

namespace game {

// SaveJson::Read builds its record here first, so the GUID drawn is then replaced by the stored
// id, or emptied when the text has none.
PlayerDataInfor::PlayerDataInfor() : id(engine::SecureRandom::NewGuid()) {}

PlayerDataInfor::PlayerDataInfor(std::string n, std::string a, std::int32_t ava)
    : Name(std::move(n)), Age(std::move(a)), avatar(ava) {}

}  // namespace game
