/*
 * Fills in the player's account panel and carries out its actions. Init puts the profile on
 * screen; the Warning methods swap the panel for a confirmation and back; the confirmed actions
 * then link, open a page, log out or delete. Logging out a guest and deleting an account share
 * RemoveAccount, a routine that reports through removed_, and leaving goes through
 * SignOutAndLeave. The cloud save has to be removed before the sign-out, while the authentication
 * user is still there to be deleted.
 */
#include "meta/account/AccountInfor.h"

#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "engine/cloud/CloudServices.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/runtime/Application.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "meta/account/LoginAccount.h"
#include "meta/lobby/LobbyManager.h"

namespace game {
namespace {

// An unassigned or destroyed object is passed over, so callers need not test their references.
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

void PlayClick() {
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudioOneShot(TypeResourcesAudio::Click);
}

// In this class false is sent before the removal starts and true when the overlay should come down
// again.
void ActiveLoading(bool active) {
  if (GameManager* hub = GameManager::Instance()) hub->ActiveLoading(active);
}

void SignOut() {
  if (std::shared_ptr<AuthService> auth = CloudServices::DefaultAuth()) auth->SignOut();
}

template <typename T>
std::string FailureOf(const Task<T>& task) {
  // A cancellation is named here, so the log says so whatever Error() holds.
  return task.IsCanceled() ? std::string("cancelled") : task.Error();
}

}  // namespace

void AccountInfor::Fields(FieldSet& f) {
  f("avatarsSprite", avatarsSprite);
  f("avatar", avatar);
  f("avatarPanel", avatarPanel);
  f("userName", userName);
  f("userAge", userAge);
  f("userID", userID);
  f("objectAvatar", objectAvatar);
  f("objectPanel", objectPanel);
  f("login", login);
  f("loginAccount", loginAccount);
  f("panelLogout", panelLogout);
  f("panelLogin", panelLogin);
  f("panelDelete", panelDelete);
  f("panelSupport", panelSupport);
}

void AccountInfor::Methods(MethodSet& m) {
  m("ActivePanel", &AccountInfor::ActivePanel);
  m("WarningLogout", &AccountInfor::WarningLogout);
  m("WarningLogin", &AccountInfor::WarningLogin);
  m("WarningDelete", &AccountInfor::WarningDelete);
  m("WarningSupport", &AccountInfor::WarningSupport);
  m("GetLink", &AccountInfor::GetLink);
  m("Support", &AccountInfor::Support);
  m("Logout", &AccountInfor::Logout);
  m("DeleteAccount", &AccountInfor::DeleteAccount);
}

void AccountInfor::OnLoaded(LoadContext& ctx) {
  // Init uses the avatar number as an index into this list, so a short list would leave some kind
  // of account without a picture. The checks carry on after an error, so one load reports all of
  // them.
  if (avatarsSprite.size() < 3) ctx.Error("avatarsSprite", "needs a picture for each kind of account: guest, Google, Apple");
  for (std::size_t i = 0; i < avatarsSprite.size(); ++i)
    if (!avatarsSprite[i]) ctx.Error("avatarsSprite", "entry " + std::to_string(i) + " names no sprite");
  if (!objectPanel) ctx.Error("objectPanel", "names no object, so the account panel never shows");
  if (!loginAccount) ctx.Error("loginAccount", "names no sign-in component, so the link panel never opens");
}

void AccountInfor::Init(int index, const std::string& name, const std::string& age) {
  // With three pictures the valid numbers are 0 to 2. Any other number is logged and leaves both
  // images as they were, while the name and age are still filled in.
  if (index >= 0 && static_cast<std::size_t>(index) < avatarsSprite.size()) {
    for (UiImage* image : {avatar.get(), avatarPanel.get()})
      if (image) image->sprite = avatarsSprite[index];
  } else {
    // `this->` is needed because the parameter `name` hides the component's own name().
    Log::Error("AccountInfor on '{}': the profile's avatar {} names no picture (there are {})", this->name(), index,
               avatarsSprite.size());
  }
  if (Text* t = userName.get()) t->text = name;
  if (Text* t = userAge.get()) t->text = age;
  // The id comes from the lobby's profile, not from the arguments, so without a lobby the old text
  // stays.
  if (LobbyManager* lobby = LobbyManager::Instance(); lobby && userID) userID->text = lobby->PlayerInfor().id;
  Show(objectAvatar, true);
  Show(login, index == LoginAccount::kAvatarGuest);
}

void AccountInfor::ActivePanel() {
  PlayClick();
  if (GameObject* panel = objectPanel.get()) panel->SetActive(!panel->activeSelf());
}

// Works both ways: with the panel showing it opens the confirmation, and called again from there
// it goes back to the panel, so one method serves for opening and cancelling. The state is read
// before either object changes. Without an objectPanel it counts as hidden, and the confirmation
// never opens.
void AccountInfor::Warning(const Ref<GameObject>& confirmation) {
  PlayClick();
  GameObject* panel = objectPanel.get();
  const bool panelShown = panel && panel->activeSelf();
  Show(objectPanel, !panelShown);
  Show(confirmation, panelShown);
}

void AccountInfor::WarningLogout() { Warning(panelLogout); }
void AccountInfor::WarningLogin() { Warning(panelLogin); }
void AccountInfor::WarningDelete() { Warning(panelDelete); }
void AccountInfor::WarningSupport() { Warning(panelSupport); }

void AccountInfor::GetLink() {
  Log::Info("Link");
  PlayClick();
  if (LobbyManager* lobby = LobbyManager::Instance()) lobby->ActiveSelectAccount(false);
  Show(objectPanel, false);
  Show(panelLogin, false);
  if (LoginAccount* signIn = loginAccount.get()) signIn->ActivePanelLoginAccount();
}

void AccountInfor::Support() {
  PlayClick();
  // The panel comes back before the page is tried, so the player returns to it even when no page
  // is set or opening fails.
  Show(panelSupport, false);
  Show(objectPanel, true);
  const std::string& page = CloudServices::Settings().supportUrl;
  if (page.empty()) Log::Warning("AccountInfor: no support page is set (supportUrl)");
  else if (!Application::OpenURL(page)) Log::Warning("AccountInfor: the support page could not be opened");
}

// ---- leaving the account ----

void AccountInfor::Logout() {
  Log::Info("Logout");
  LobbyManager* lobby = LobbyManager::Instance();
  if (!lobby) {
    Log::Error("AccountInfor on '{}': no lobby in this scene, so nobody is logged out", name());
    return;
  }
  // Guests branch off before any sign-out, because RemoveAccount needs the current user to delete
  // it. LogoutGuest plays the click itself.
  if (lobby->PlayerInfor().avatar == LoginAccount::kAvatarGuest) {
    StartRoutine(LogoutGuest());
    return;
  }
  // A provider account keeps its cloud save; signing in again restores it.
  SignOut();
  PlayClick();
  lobby->LogoutData();
  SignOutAndLeave();
}

Routine AccountInfor::LogoutGuest() {
  PlayClick();
  co_await RemoveAccount();  // a guest cannot come back, so its save goes
  // If the save could not be removed, or there is no lobby, the guest stays signed in and in this
  // scene.
  if (!removed_) co_return;
  ActiveLoading(true);
  SignOutAndLeave();
}

void AccountInfor::DeleteAccount() {
  Log::Info("DeleteAccount");
  PlayClick();
  StartRoutine(Delete());
}

Routine AccountInfor::Delete() {
  co_await RemoveAccount();
  if (removed_) SignOutAndLeave();
}

Routine AccountInfor::RemoveAccount() {
  // Cleared first, so a success left from an earlier run can't be taken for this one's. The
  // callers read it after their co_await.
  removed_ = false;
  LobbyManager* lobby = LobbyManager::Instance();
  if (!lobby) co_return;
  ActiveLoading(false);
  // The save goes first: if this fails, the authentication user has not been touched and the
  // player can try again.
  Task<> save = co_await lobby->DeleteDatabase();
  if (!save.IsCompletedSuccessfully()) {
    Log::Warning("AccountInfor: the account's save was not removed ({}); the account stays", FailureOf(save));
    ActiveLoading(true);
    co_return;
  }
  // Set before the user is deleted, so a failure there, or having no signed-in user at all, still
  // lets the caller leave.
  removed_ = true;
  std::shared_ptr<AuthService> auth = CloudServices::DefaultAuth();
  if (!auth || !auth->CurrentUser()) co_return;
  Task<> user = co_await auth->DeleteUserAsync();
  // The save is gone by now: the player is signed out all the same.
  if (!user.IsCompletedSuccessfully())
    Log::Warning("AccountInfor: the authentication user was not deleted ({})", FailureOf(user));
}

void AccountInfor::SignOutAndLeave() {
  // Signing out comes before the scene change, so `Empty` starts without the old user. Where there
  // is no authentication service, only the scene changes.
  SignOut();
  SceneManager::LoadScene(std::string(ToString(TypeResourcesScenes::Empty)));
}

}  // namespace game
