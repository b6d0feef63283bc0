/*
 * Keeps a label in step with the stored finish. Update polls the store each frame but formats and
 * writes the text just when the time or the finish flag differs from the pair last shown.
 */
#include "meta/leaderboard/FinishTimeLabel.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "meta/leaderboard/RankInfor.h"

namespace game {

void FinishTimeLabel::Fields(FieldSet& f) { f("text", text); }

void FinishTimeLabel::OnLoaded(LoadContext& ctx) {
  if (!text) ctx.Error("text", "names no label for the finishing time");
}

void FinishTimeLabel::Update() {
  const DataManager* store = store_.Get(*this, "the finishing time");
  Text* label = text.get();
  if (!store || !label) return;
  const FinishGame& finish = store->FinishGame();
  // Both values are compared because the flag alone changes the text: the same time reads as
  // dashes until finish is true.
  if (finish.time == shown_ && finish.finish == shownFinish_) return;
  shown_ = finish.time;
  shownFinish_ = finish.finish;
  label->text = RankInfor::FinishText(finish);
}

}  // namespace game
