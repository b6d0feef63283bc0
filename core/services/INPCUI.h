#pragma once
// What the scene flow asks of the scene's dialogue book. The book lives in
// the meta layer above this one, so the hub reaches it through this.
#include "engine/locale/LocalizedString.h"

namespace game {

class INPCUI {
 public:
  virtual ~INPCUI() = default;
  // When the book is open: closes the other panels, ends the dialogue (the
  // end-of-dialogue chain runs) and answers true; otherwise false.
  virtual bool CheckEndText() = 0;
  // Opens the book on the text of `localizedString`.
  virtual void GetText(const engine::LocalizedString& localizedString) = 0;
};

}  // namespace game
