#pragma once
// What the scene flow and the NPCs ask of the scene's dialogue book. The
// book lives in the meta layer above these, so they reach it through this.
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
  // Turns the page to the text of `localizedString`.
  virtual void NextText(const engine::LocalizedString& localizedString) = 0;
  // Asks the book to close; refused while it is still opening or already closing.
  virtual void EndText() = 0;
  // The book's object is active in the scene.
  virtual bool Shown() const = 0;
};

}  // namespace game
