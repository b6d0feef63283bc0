#pragma once
// The lobby's leaderboard: the fastest finishes of all players, read from
// the cloud database once per lobby visit as soon as a user id is stored.
// The nodes with the largest "Key_TimeFinishGame/numberLeaderBoard" (the
// last `count`) are sorted by time; every finished entry fills a row with its
// rank, name and time, and the player's own row shows where the player
// stands. A read that fails, is cancelled or brings nothing leaves the
// loading text, with no new attempt; an error while filling the rows is
// logged and tried again, four attempts in all, then the failure text shows.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/cloud/DatabaseReference.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "meta/leaderboard/RankItemInfor.h"

namespace game {
using namespace engine;

// Cancels a load's processing: the source keeps the flag its tokens read.
class CancellationTokenSource {
 public:
  using Token = std::shared_ptr<const std::atomic<bool>>;
  Token GetToken() const { return flag_; }
  void Cancel() { *flag_ = true; }

 private:
  std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

class RankInfor : public Behaviour {
 public:
  static constexpr int kMaxAttempts = 4;
  static constexpr const char* kOrderPath = "Key_TimeFinishGame/numberLeaderBoard";
  static constexpr Color kRowColor{0, 0, 0, 1};

  // One entry of an answer.
  struct Rank {
    std::string id;  // the node's name: "UserID: " and the user id
    std::string name;
    std::int64_t time = 0;
    bool finish = false;
    Rank(bool finish, std::string id, std::string name, std::int64_t time)
        : id(std::move(id)), name(std::move(name)), time(time), finish(finish) {}
  };

  bool stopped = false;  // the panel is gone: no new attempt
  int index = 0;         // attempts of the current load
  std::vector<Rank> scores;
  DatabaseReference reference;
  Ref<GameObject> panelRank;
  std::vector<Ref<RankItemInfor>> rankItemInfors;  // the authored rows, in display order
  Ref<RectTransform> parent;                       // where rows past the authored ones go
  Ref<RankItemInfor> rankItemInforDefault;         // a created row's template
  Ref<RankItemInfor> rankItemInforYou;             // the player's own row
  int count = 100;                                 // entries fetched and shown
  Ref<GameObject> textLoading;
  Ref<GameObject> textFailed;

  // h:m:s of t seconds, two digits each; empty outside 0 to the finish cap.
  static std::string TimeText(std::int64_t t);
  // A finish record's time as a row shows it; "--:--:--" when unfinished.
  static std::string FinishText(const struct FinishGame& finish);
  // A finish record as the store's tolerant reader takes it, with its time
  // inside 0 to the cap; none otherwise.
  static std::optional<struct FinishGame> ReadFinish(const std::string& json);

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnDestroy() override;

  // The leaderboard button: the panel shown or hidden, with Click; never reloads.
  void ActivePanelRank();

 private:
  struct OwnRow {
    std::string rank, name, time;
  };
  Routine WaitGetData();
  void GetData();
  void Retry();
  Routine LoadRank(CancellationTokenSource::Token token);
  // Fills the rows from an answer; false when it brought nothing. Throws on
  // a cancellation and on anything that stops the filling.
  bool Fill(const Task<DataSnapshot>& answer, const CancellationTokenSource::Token& token, std::optional<OwnRow>& own);
  RankItemInfor& RowAt(std::size_t i);
  OwnRow OwnRowFromRecord(const Task<DataSnapshot>& mine) const;
  OwnRow Unranked() const;
  void ShowOwnRow(const OwnRow& own);
  void ShowTexts(bool loading, bool failed);
  std::string OwnNode() const;

  std::unique_ptr<CancellationTokenSource> cancellation_;
};

}  // namespace game
