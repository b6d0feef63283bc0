/*
 * Loads the leaderboard from the cloud and fills its rows and the player's own row. Once a user id
 * is stored, GetData resets the attempt count and starts LoadRank, which queries the players, lets
 * Fill sort and write them, and looks up the player's own record when Fill did not meet it. Errors
 * come back as exceptions and lead to Retry, a new LoadRank with a new token, until the attempts
 * run out. The stopped flag, set on destruction, ends that chain.
 */
#include "meta/leaderboard/RankInfor.h"

#include <algorithm>
#include <stdexcept>

#include "core/save/FinishGame.h"
#include "core/save/SaveJson.h"
#include "core/services/AudioManager.h"
#include "engine/cloud/CloudServices.h"
#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/store/Preferences.h"
#include "meta/lobby/LobbyManager.h"

namespace game {
namespace {

constexpr const char* kFinishKey = "Key_TimeFinishGame";
constexpr const char* kNodePrefix = "UserID: ";
constexpr const char* kNoRank = "--";
constexpr const char* kNoTime = "--:--:--";

std::string TwoDigits(std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Throws rather than returning a flag, so a cancelled load leaves Fill through the same catch as a
// failed one.
void ThrowIfCancelled(const CancellationTokenSource::Token& token) {
  if (token && *token) throw std::runtime_error("the leaderboard load was cancelled");
}

}  // namespace

// Splits whole seconds: 3725 gives 1 hour, 62 - 60 = 2 minutes and 3725 - 3720 = 5 seconds, so
// "01:02:05". A time outside 0 to kMaxTime gives an empty string, which FinishText turns into
// dashes.
std::string RankInfor::TimeText(std::int64_t t) {
  if (t < 0 || t > FinishGame::kMaxTime) return "";
  const std::int64_t hours = t / 3600;
  const std::int64_t minutes = t / 60 - 60 * hours;
  const std::int64_t seconds = t - 60 * (t / 60);
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string RankInfor::FinishText(const FinishGame& finish) {
  const std::string time = finish.finish ? TimeText(finish.time) : "";
  return time.empty() ? kNoTime : time;
}

// Unreadable JSON and a time out of range both come back as no value, so one bad record costs its
// own entry and not the whole board.
std::optional<FinishGame> RankInfor::ReadFinish(const std::string& json) {
  try {
    FinishGame record = SaveJson::Read<FinishGame>(json);
    if (record.time < 0 || record.time > FinishGame::kMaxTime) return std::nullopt;
    return record;
  } catch (const SaveJsonError&) {
    return std::nullopt;
  }
}

void RankInfor::Fields(FieldSet& f) {
  f("stopped", stopped);
  f("index", index);
  f("panelRank", panelRank);
  f("rankItemInfors", rankItemInfors);
  f("parent", parent);
  f("rankItemInforDefault", rankItemInforDefault);
  f("rankItemInforYou", rankItemInforYou);
  f("count", count);
  f("textLoading", textLoading);
  f("textFailed", textFailed);
}

void RankInfor::Methods(MethodSet& m) { m("ActivePanelRank", &RankInfor::ActivePanelRank); }

void RankInfor::OnLoaded(LoadContext& ctx) {
  if (!panelRank) ctx.Error("panelRank", "names no object, so the leaderboard never shows");
  if (!rankItemInforYou) ctx.Error("rankItemInforYou", "names no row, so the player's own place never shows");
  if (count < 1) ctx.Error("count", "must be 1 or more");
}

void RankInfor::Start() {
  if (Preferences::HasKey("Key_UserID"))
    GetData();
  else
    StartRoutine(WaitGetData());
}

// The flag is set before the cancellation, so a load that sees its token cancelled cannot start
// another attempt.
void RankInfor::OnDestroy() {
  stopped = true;
  if (cancellation_) cancellation_->Cancel();
  cancellation_.reset();
  StopAllRoutines();
}

void RankInfor::ActivePanelRank() {
  if (GameObject* panel = panelRank.get()) panel->SetActive(!panel->activeSelf());
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudioOneShot(TypeResourcesAudio::Click);
}

Routine RankInfor::WaitGetData() {
  while (!Preferences::HasKey("Key_UserID")) co_await NextFrame();
  // Reached once the user id is stored; the key is checked once a frame until then.
  GetData();
}

// Starts a fresh series of attempts. Retry leaves index alone, which is what lets the attempts add
// up to the limit.
void RankInfor::GetData() {
  stopped = false;
  index = 0;
  ShowTexts(true, false);
  cancellation_ = std::make_unique<CancellationTokenSource>();
  StartRoutine(LoadRank(cancellation_->GetToken()));
}

void RankInfor::Retry() {
  cancellation_ = std::make_unique<CancellationTokenSource>();
  StartRoutine(LoadRank(cancellation_->GetToken()));
}

Routine RankInfor::LoadRank(CancellationTokenSource::Token token) {
  // Each attempt begins at least one frame after the call that started it, so repeated failures
  // are spread over frames instead of nesting.
  co_await NextFrame();
  while (Application::InternetReachability() == NetworkReachability::NotReachable) co_await NextFrame();
  // Counted after the wait for a connection, so time spent offline uses up no attempt. With index
  // at 0 from GetData, attempts 1 to kMaxAttempts run and the next one shows the failure text.
  if (++index > kMaxAttempts || stopped) {
    ShowTexts(false, true);
    co_return;
  }
  reference = CloudServices::RootReference();
  // A missing database root counts as a failed attempt and is tried again.
  if (!reference) {
    if (!stopped) Retry();
    co_return;
  }
  Task<DataSnapshot> answer = co_await reference.OrderByChild(kOrderPath).LimitToLast(count).GetValueAsync();
  std::optional<OwnRow> own;
  std::string error;
  try {
    if (!Fill(answer, token, own)) co_return;
  } catch (const std::exception& e) {
    error = e.what();
  }
  // No own row after a good Fill means the player is not among the entries kept, so the record is
  // read from the player's own node.
  if (error.empty() && !own) {
    Task<DataSnapshot> mine = co_await reference.Child(OwnNode() + "/" + kFinishKey).GetValueAsync();
    try {
      ThrowIfCancelled(token);
      own = OwnRowFromRecord(mine);
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (!error.empty()) {
    Log::Error("RankInfor on '{}': the leaderboard could not be filled (attempt {}): {}", name(), index, error);
    if (!stopped) Retry();
    co_return;
  }
  // By here own holds a value: Fill set it, or OwnRowFromRecord did, and an exception in either
  // has already left above.
  ShowOwnRow(*own);
}

// Returns false when the answer holds no players, and throws when the load is cancelled or a row
// cannot be had. On true, own stays empty if the player is not in the list.
bool RankInfor::Fill(const Task<DataSnapshot>& answer, const CancellationTokenSource::Token& token,
                     std::optional<OwnRow>& own) {
  ThrowIfCancelled(token);
  if (!answer.IsCompletedSuccessfully() || !answer.Result().Exists() || answer.Result().ChildrenCount() == 0)
    return false;
  // A retry fills the list again from nothing, so entries of a broken attempt are not doubled.
  scores.clear();
  Log::Info("leaderboard: {} players", answer.Result().ChildrenCount());
  for (const DataSnapshot& node : answer.Result().Children()) {
    ThrowIfCancelled(token);
    DataSnapshot record = node.Child(kFinishKey);
    if (!record.Exists()) continue;
    std::optional<FinishGame> finish = ReadFinish(record.GetRawJsonValue());
    if (!finish) continue;
    scores.emplace_back(finish->finish, node.Key(), finish->name, finish->time);
  }
  // Shortest time first; equal times keep the order in which the database returned them.
  std::stable_sort(scores.begin(), scores.end(), [](const Rank& a, const Rank& b) { return a.time < b.time; });
  if (scores.size() > static_cast<std::size_t>(count)) scores.erase(scores.begin() + count, scores.end());
  const std::string mine = OwnNode();
  // Rank and row index advance separately. With finished, unfinished, finished entries, the third
  // is written to row 2 with rank 2, because the second was passed over without raising rank.
  int rank = 1, ownRank = 1;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const Rank& entry = scores[i];
    if (!entry.finish) continue;  // takes no rank and leaves its row as it is
    RankItemInfor& row = RowAt(i);
    row.Init(nullptr, std::to_string(rank), entry.name, TimeText(entry.time));
    if (entry.id == mine) ownRank = rank;
    row.SetColor(kRowColor);
    row.gameObject()->SetActive(true);
    ++rank;
  }
  // The search covers unfinished entries too, so a player listed without a finish gets the
  // unranked row and no second query.
  auto found = std::find_if(scores.begin(), scores.end(), [&](const Rank& r) { return r.id == mine; });
  if (found != scores.end())
    own = found->finish ? OwnRow{std::to_string(ownRank), found->name, TimeText(found->time)} : Unranked();
  return true;
}

// Indexes inside rankItemInfors use the authored rows, and later ones get a new copy of the
// template under parent: with 10 authored rows, index 10 is the first copy. It returns a
// reference, so a row that cannot be had is an exception, which LoadRank counts as a failed
// attempt.
RankItemInfor& RankInfor::RowAt(std::size_t i) {
  if (i < rankItemInfors.size()) {
    if (RankItemInfor* row = rankItemInfors[i].get()) return *row;
    throw std::runtime_error("authored row " + std::to_string(i) + " is gone");
  }
  RankItemInfor* model = rankItemInforDefault.get();
  RectTransform* under = parent.get();
  if (!model || !under) throw std::runtime_error("no row template or parent for row " + std::to_string(i));
  GameObject* made = Instantiate(model->gameObject(), under->transform());
  RankItemInfor* row = made ? made->GetComponent<RankItemInfor>() : nullptr;
  if (!row) throw std::runtime_error("the row template made no row");
  return *row;
}

// The player was outside the entries fetched, so the exact place is unknown and the limit stands
// in for it: a count of 50 shows "50+". A failed query or an unfinished record gives the unranked
// row and not an error.
RankInfor::OwnRow RankInfor::OwnRowFromRecord(const Task<DataSnapshot>& mine) const {
  if (!mine.IsCompletedSuccessfully() || !mine.Result().Exists()) return Unranked();
  std::optional<FinishGame> finish = ReadFinish(mine.Result().GetRawJsonValue());
  if (!finish || !finish->finish) return Unranked();
  return {std::to_string(count) + "+", finish->name, TimeText(finish->time)};
}

// The lobby's store reads the profile only for the account flows; a stored
// one is read here when nothing has read it yet (never written).
RankInfor::OwnRow RankInfor::Unranked() const {
  LobbyManager* lobby = LobbyManager::Instance();
  DataManager* store = lobby ? lobby->dataManager.get() : nullptr;
  // An empty name is taken as the sign that the profile has not been read yet; the key is checked
  // so that nothing is loaded when none is stored.
  if (store && store->playerDataInfor.Name.empty() && Preferences::HasKey("Key_UserInfor"))
    store->LoadKeyPlayerDataInfor();
  return {kNoRank, lobby ? lobby->PlayerInfor().Name : "", kNoTime};
}

// The last step of a successful load: both status texts go even when the own row is missing from
// the scene.
void RankInfor::ShowOwnRow(const OwnRow& own) {
  if (RankItemInfor* row = rankItemInforYou.get()) {
    row->Init(nullptr, own.rank, own.name, own.time);
    row->SetColor(kRowColor);
    row->gameObject()->SetActive(true);
  }
  ShowTexts(false, false);
}

void RankInfor::ShowTexts(bool loading, bool failed) {
  if (GameObject* t = textLoading.get()) t->SetActive(loading);
  if (GameObject* t = textFailed.get()) t->SetActive(failed);
}

// The result serves both as the path of the player's record and for comparison with node keys in
// Fill, so the prefix has to match the stored keys exactly. Without a lobby the id part is empty.
std::string RankInfor::OwnNode() const {
  LobbyManager* lobby = LobbyManager::Instance();
  return std::string(kNodePrefix) + (lobby ? lobby->GetUserID() : std::string());
}

}  // namespace game
