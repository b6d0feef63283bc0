/*
 * Binds the four Google client settings to asset keys spelled as the members, so renaming a key
 * loses its value.
 */
#include "meta/account/SODataLoginGoogle.h"

#include "engine/data/FieldSet.h"

namespace game {

void SODataLoginGoogle::Fields(FieldSet& f) {
  f("ClientID_PC_Desktop", ClientID_PC_Desktop);
  f("ClientSecret_PC_Desktop", ClientSecret_PC_Desktop);
  f("ClientID_IOS", ClientID_IOS);
  f("iOS_URL_Scheme", iOS_URL_Scheme);
}

}  // namespace game
