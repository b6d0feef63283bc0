/*
 * Leads the player through the ads step, the sign-in choice, name and age to the account panel,
 * and moves a guest's save to a provider account. Guest, Google and Apple sign-ins store the user
 * first and then open the profile steps; the two providers share SignInWithProvider, which also
 * restores the cloud save. Linking sets the guest's session aside, signs in to the provider and
 * either ends in FinishLink or stops at a warning panel until the player answers. Until the save
 * has been taken over, a failed link leads back to the guest.
 */
#include "meta/account/LoginAccount.h"

#include "core/save/DataManager.h"
#include "core/services/GameManager.h"
#include "engine/cloud/CloudServices.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "meta/account/AccountInfor.h"
#include "meta/account/AppleLogin.h"
#include "meta/account/EvenLogin.h"
#include "meta/account/GoogleAccount.h"
#include "meta/lobby/LobbyManager.h"

namespace game {
namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  // An unset or destroyed object is skipped, so a missing panel does not stop the step that shows
  // it.
  if (GameObject* o = object.get()) o->SetActive(shown);
}

template <typename T>
std::string FailureOf(const Task<T>& task) {
  // Tells a cancellation apart from a failure, so the log line does not depend on a cancelled task
  // having an error text.
  return task.IsCanceled() ? std::string("cancelled") : task.Error();
}

}  // namespace

void LoginAccount::Fields(FieldSet& f) {
  f("idNewAuthen", idNewAuthen);
  f("idOldAuthen", idOldAuthen);
  f("IOSApple", IOSApple);
  f("ads", ads);
  f("background", background);
  f("link", link);
  f("loading", loading);
  f("userName", userName);
  f("inputUserName", inputUserName);
  f("userAge", userAge);
  f("account", account);
  f("accountInfor", accountInfor);
  f("panelWarmingAccountExistGG", panelWarmingAccountExistGG);
  f("panelWarmingAccountExistApple", panelWarmingAccountExistApple);
}

void LoginAccount::Methods(MethodSet& m) {
  m("NewPlay", &LoginAccount::NewPlay);
  m("GetUserName", &LoginAccount::GetUserName);
  m("GetAge", &LoginAccount::GetAge);
  m("Anonymous", &LoginAccount::Anonymous);
  m("Google", &LoginAccount::Google);
  m("Apple", &LoginAccount::Apple);
  m("EnterUserName", &LoginAccount::EnterUserName);
  m("EnterAge", &LoginAccount::EnterAge);
  m("EnterAccount", &LoginAccount::EnterAccount);
  m("ActivePanelLoginAccount", &LoginAccount::ActivePanelLoginAccount);
  m("GoogleLink", &LoginAccount::GoogleLink);
  m("AppleLink", &LoginAccount::AppleLink);
  m("LinkAccountExistButtonGG", &LoginAccount::LinkAccountExistButtonGG);
  m("LinkAccountExistButtonApple", &LoginAccount::LinkAccountExistButtonApple);
  m("NoSelect", &LoginAccount::NoSelect);
  m("BackToAccount", &LoginAccount::BackToAccount);
}

void LoginAccount::OnLoaded(LoadContext& ctx) {
  const std::pair<const char*, bool> panels[] = {
      {"ads", bool(ads)},         {"background", bool(background)},   {"link", bool(link)},
      {"loading", bool(loading)}, {"userName", bool(userName)},       {"inputUserName", bool(inputUserName)},
      {"userAge", bool(userAge)}, {"account", bool(account)},         {"accountInfor", bool(accountInfor)},
      {"panelWarmingAccountExistGG", bool(panelWarmingAccountExistGG)},
      {"panelWarmingAccountExistApple", bool(panelWarmingAccountExistApple)},
  };
  // Every unset panel is reported under its own field name, so one load lists all of them rather
  // than just the first.
  for (const auto& [field, set] : panels)
    if (!set) ctx.Error(field, "names no object, so that step of the sign-in cannot show");
}

// Logs and returns null when there is no lobby, so callers must test the result; `operation`
// serves the log line only.
LobbyManager* LoginAccount::Lobby(const char* operation) const {
  LobbyManager* lobby = LobbyManager::Instance();
  if (!lobby) Log::Error("LoginAccount on '{}': no lobby in this scene; {} skipped", name(), operation);
  return lobby;
}

// The same flag lets CheckDeviceLogin count down, so it is set only after a user is known.
void LoginAccount::AllowActiveLoading() {
  if (GameManager* hub = GameManager::Instance()) hub->AllowActiveLoading = true;
}

// ---- start ----

void LoginAccount::Awake() {
  // Hides what later steps open: the choice in NewPlay, the link panel on request, and the Apple
  // controls once a manager is found.
  Show(link, false);
  Show(background, false);
  for (const Ref<GameObject>& control : IOSApple) Show(control, false);
}

void LoginAccount::Start() {
  LobbyManager* lobby = Lobby("the sign-in's start");
  if (!lobby) return;
  lobby->ActiveSelectAccount(false);
  // If CheckUserADS already holds, the ads panel is skipped; otherwise NewPlay waits to be called
  // by name.
  if (lobby->CheckUserADS()) NewPlay();
  else Show(ads, true);
}

void LoginAccount::NewPlay() {
  Show(ads, false);
  LobbyManager* lobby = Lobby("NewPlay");
  if (!lobby) return;
  lobby->SaveADS();
  // A stored user id skips the sign-in choice. Without one the loading flag stays as it is until a
  // sign-in has succeeded.
  if (lobby->CheckUserID()) {
    Show(background, false);
    AllowActiveLoading();
    ContinueLogin();
    return;
  }
  ShowAppleControls();
  Show(background, true);
}

// Opens the first profile step still lacking: with a name but no age it is the age panel, with
// both the account panel. That makes it usable after a restart, a sign-in or a link alike.
void LoginAccount::ContinueLogin() {
  LobbyManager* lobby = Lobby("ContinueLogin");
  if (!lobby) return;
  if (!lobby->CheckUserName()) EnterUserName();
  else if (!lobby->CheckUserAge()) EnterAge();
  else EnterAccount();
}

// ---- the profile steps ----

void LoginAccount::EnterUserName() {
  Show(background, false);
  Show(userName, true);
}

void LoginAccount::EnterAge() {
  Show(userName, false);
  Show(userAge, true);
}

void LoginAccount::EnterAccount() {
  // Set here as well, since the profile steps, the returning user and the link all end on this
  // panel. Setting it again changes nothing.
  AllowActiveLoading();
  Show(userAge, false);
  Show(account, true);
  LobbyManager* lobby = Lobby("EnterAccount");
  if (!lobby) return;
  const PlayerDataInfor& profile = lobby->PlayerInfor();
  if (AccountInfor* panel = accountInfor.get()) panel->Init(profile.avatar, profile.Name, profile.Age);
  lobby->ActiveSelectAccount(true);
}

void LoginAccount::GetUserName() {
  const InputField* field = inputUserName.get();
  // An empty name leaves the panel open and stores nothing, so the player cannot go on unnamed.
  if (!field || field->text.empty()) return;
  LobbyManager* lobby = Lobby("GetUserName");
  if (!lobby) return;
  // Only the name is passed; std::nullopt and -1 fill the places of age and avatar. The other
  // callers fill the one value they have in the same way.
  lobby->SaveUserInfor(field->text, std::nullopt, -1);
  EnterAge();
}

void LoginAccount::GetAge(std::string age) {
  LobbyManager* lobby = Lobby("GetAge");
  if (!lobby) return;
  lobby->SaveUserInfor(std::nullopt, std::move(age), -1);
  EnterAccount();
}

// ---- guest ----

void LoginAccount::Anonymous() {
  Show(loading, true);
  Show(background, false);
  StartRoutine(LoginAnonymous());
}

Routine LoginAccount::LoginAnonymous() {
  std::shared_ptr<AuthService> auth = CloudServices::DefaultAuth();
  if (!auth) {
    Log::Warning("LoginAccount: no authentication service is set up");
    BackToChoice("Fault");
    co_return;
  }
  auth->SignOut();
  Task<AuthUser> signIn = co_await auth->SignInAnonymouslyAsync();
  if (!signIn.IsCompletedSuccessfully()) {
    // A cancellation is no error and gets only the short line from BackToChoice; a fault is logged
    // with its text as well.
    if (signIn.IsFaulted()) Log::Warning("LoginAccount: the guest sign-in failed: {}", signIn.Error());
    BackToChoice(signIn.IsCanceled() ? "Cancel" : "Fault");
    co_return;
  }
  LobbyManager* lobby = Lobby("the guest sign-in");
  if (!lobby) co_return;
  // Comes before AllowActiveLoading: that flag starts the device check, which quits the game if
  // the account's record names another device.
  KeepUser(signIn.Result());
  lobby->ResetLoad();
  Show(background, false);
  Show(loading, false);
  AllowActiveLoading();
  lobby->SaveUserInfor(std::nullopt, std::nullopt, kAvatarGuest);
  EnterUserName();  // a new guest always names itself, whatever the profile holds
}

void LoginAccount::KeepUser(const AuthUser& user) {
  LobbyManager* lobby = Lobby("storing the user");
  if (!lobby) return;
  lobby->SaveUserID(user.UserId);
  lobby->SaveUserIP();
}

void LoginAccount::BackToChoice(const char* why) {
  Show(background, true);
  Show(loading, false);
  Log::Warning("{}", why);
}

void LoginAccount::OutAccount() {
  if (std::shared_ptr<AuthService> auth = CloudServices::DefaultAuth()) auth->SignOut();
}

// ---- providers ----

AppleSignInManager* LoginAccount::AppleManager() {
  // appleChecked_ tells "not tried yet" from "tried, none available", so Create runs once even
  // where it returns null.
  if (!appleChecked_) {
    appleChecked_ = true;
    appleManager_ = AppleSignInManager::Create(CloudServices::Settings());
  }
  return appleManager_.get();
}

// The Apple controls show only where the platform signs in with Apple.
void LoginAccount::ShowAppleControls() {
  if (!AppleManager()) return;
  for (const Ref<GameObject>& control : IOSApple) Show(control, true);
}

void LoginAccount::Update() {
  // Reads the field and not AppleManager(), so the frame step never creates a manager by itself.
  if (appleManager_) appleManager_->Update();
}

void LoginAccount::Google() {
  Show(loading, true);
  Show(background, false);
  StartRoutine(CreateGG());
}

Routine LoginAccount::CreateGG() {
  GoogleAccount::Login();
  bool success = false;
  // The flag is passed by reference and lives in this routine's frame, which stays alive while it
  // waits. It starts false, so a missing bridge counts as a failure.
  co_await WaitGoogle(success);
  if (!success) {
    Show(background, true);  // the bridge has logged why
    Show(loading, false);
    co_return;
  }
  // Taking the credential clears the bridge's tokens, so it is done once, and only after Success.
  co_await SignInWithProvider(GoogleAccount::TakeCredential(), kAvatarGoogle);
}

Routine LoginAccount::WaitGoogle(bool& success) {
  EvenLogin* bridge = EvenLogin::Instance();
  if (!bridge) co_return;
  Task<EvenLogin::Status> wait = bridge->GetStatus();
  co_await wait;
  success = wait.Result() == EvenLogin::Status::Success;
}

void LoginAccount::Apple() {
  Show(loading, true);
  Show(background, false);
  LoginApple();
}

void LoginAccount::LoginApple() {
  AppleSignInManager* manager = AppleManager();
  if (!manager) {
    BackToChoice("Fault");
    return;
  }
  // The answer arrives in a plain callback, which cannot wait, so it starts a routine for the
  // rest. The failure callback logs nothing because AppleLogin has logged the reason.
  AppleLogin::Request(
      *manager, CloudServices::Settings().appleProviderId,
      [this](AuthCredential credential) { StartRoutine(SignInWithProvider(std::move(credential), kAvatarApple)); },
      [this] {
        Show(background, true);
        Show(loading, false);
      });
}

Routine LoginAccount::SignInWithProvider(AuthCredential credential, int avatar) {
  std::shared_ptr<AuthService> auth = CloudServices::DefaultAuth();
  if (!auth) {
    BackToChoice("Fault");
    co_return;
  }
  auth->SignOut();
  Task<AuthUser> signIn = co_await auth->SignInWithCredentialAsync(credential);
  co_await FinishProviderSignIn(signIn, avatar);
}

// Shared end of the Google and Apple sign-ins. Its order matters: store the user, clear the local
// data, restore the cloud save, and only then write the avatar and open the profile steps.
Routine LoginAccount::FinishProviderSignIn(Task<AuthUser> signIn, int avatar) {
  if (!signIn.IsCompletedSuccessfully()) {
    if (signIn.IsFaulted()) Log::Warning("LoginAccount: the provider sign-in failed: {}", signIn.Error());
    BackToChoice(signIn.IsCanceled() ? "Cancel" : "Fault");
    co_return;
  }
  LobbyManager* lobby = Lobby("the provider sign-in");
  if (!lobby) co_return;
  KeepUser(signIn.Result());
  // The data of whoever played here before is cleared first, so that it does not mix with the
  // restored save.
  lobby->ResetDataLocale();
  Task<> restore = co_await lobby->LoadData();
  if (!restore.IsCompletedSuccessfully()) {
    // No profile may be made here and mirrored over the account's cloud save.
    Log::Warning("LoginAccount: the account's cloud save could not be restored ({})", FailureOf(restore));
    // KeepUser has already stored the new id; clearing it again means that the next start offers
    // the sign-in choice instead of continuing with an account whose save never arrived.
    lobby->LogoutData();
    OutAccount();
    BackToChoice("Fault");
    co_return;
  }
  lobby->ResetLoad();
  Show(background, false);
  Show(loading, false);
  AllowActiveLoading();
  // Written after the restore, so the avatar lands in the restored profile and is not overwritten
  // by it.
  lobby->SaveUserInfor(std::nullopt, std::nullopt, avatar);
  ContinueLogin();  // a returning account lands on its panel, a new one names itself
}

// ---- the account link ----

void LoginAccount::GoogleLink() { StartRoutine(LinkGoogle()); }

Routine LoginAccount::LinkGoogle() {
  Show(link, false);
  // The matching ActiveLoading(true) comes in BackToLink, in LinkWith once the warning is up, or
  // at the end of FinishLink.
  if (GameManager* hub = GameManager::Instance()) hub->ActiveLoading(false);
  co_await NextFrame();
  GoogleAccount::Login();
  bool success = false;
  co_await WaitGoogle(success);
  if (!success) {
    BackToLink(nullptr);
    co_return;
  }
  co_await LinkWith(GoogleAccount::TakeCredential(), kAvatarGoogle);
}

void LoginAccount::AppleLink() {
  Show(link, false);
  if (GameManager* hub = GameManager::Instance()) hub->ActiveLoading(false);
  StartRoutine(LinkAppleNextFrame());
}

Routine LoginAccount::LinkAppleNextFrame() {
  co_await NextFrame();
  LinkApple();
}

// Unlike LoginApple, both failure paths return to the link panel, since a guest is still playing.
// The callback passes null because the reason is already logged.
void LoginAccount::LinkApple() {
  AppleSignInManager* manager = AppleManager();
  if (!manager) {
    BackToLink("Fault");
    return;
  }
  AppleLogin::Request(
      *manager, CloudServices::Settings().appleProviderId,
      [this](AuthCredential credential) { StartRoutine(LinkWith(std::move(credential), kAvatarApple)); },
      [this] { BackToLink(nullptr); });
}

Routine LoginAccount::LinkWith(AuthCredential credential, int avatar) {
  std::shared_ptr<AuthService> auth = CloudServices::DefaultAuth();
  LobbyManager* lobby = Lobby("the link");
  if (!auth || !lobby) {
    BackToLink("Fault");
    co_return;
  }
  // Has to precede SignOut: the session set aside here is what RestoreGuest puts back if the
  // provider sign-in fails.
  KeepGuestAside();
  auth->SignOut();
  Task<AuthUser> signIn = co_await auth->SignInWithCredentialAsync(credential);
  if (!signIn.IsCompletedSuccessfully()) {
    if (signIn.IsFaulted()) Log::Warning("LoginAccount: the provider sign-in failed: {}", signIn.Error());
    RestoreGuest();
    BackToLink(signIn.IsCanceled() ? "Cancel" : "Fault");
    co_return;
  }
  // Still the guest's id, because the sign-in above changes only the session; the stored id is
  // replaced in FinishLink.
  const std::string oldID = lobby->GetUserID();
  const std::string newID = signIn.Result().UserId;
  Task<bool> exists = co_await lobby->CheckAccount(newID);
  co_await NextFrame();
  if (!exists.IsCompletedSuccessfully()) {
    // Unknown whether the account has a save: never copy the guest over it.
    Log::Warning("LoginAccount: whether the account has a save is unknown ({})", FailureOf(exists));
    RestoreGuest();
    BackToLink("Fault");
    co_return;
  }
  // An account without a save takes over the guest's at once. One that has a save needs the
  // player's decision, as only one of the two can be kept.
  if (!exists.Result()) {
    co_await FinishLink(false, oldID, newID, avatar);
    co_return;
  }
  // This routine ends while the warning is open, so the ids are parked in fields for the button
  // that starts FinishLink later.
  idNewAuthen = newID;
  idOldAuthen = oldID;
  linkAvatar_ = avatar;
  Show(WarningFor(avatar), true);
  if (GameManager* hub = GameManager::Instance()) hub->ActiveLoading(true);
}

// Any avatar other than kAvatarApple selects the Google panel. Returns the field itself, so the
// caller shows or hides the very object set in the scene.
Ref<GameObject>& LoginAccount::WarningFor(int avatar) {
  return avatar == kAvatarApple ? panelWarmingAccountExistApple : panelWarmingAccountExistGG;
}

// True chooses the provider account's save over the guest's; LinkWith passes false when there is
// none to choose.
void LoginAccount::LinkAccountExistButtonGG() { LinkAccountExistGG(true, idOldAuthen, idNewAuthen); }
void LoginAccount::LinkAccountExistButtonApple() { LinkAccountExistApple(true, idOldAuthen, idNewAuthen); }

void LoginAccount::LinkAccountExistGG(bool checkA, std::string oldID, std::string newID) {
  StartRoutine(FinishLink(checkA, std::move(oldID), std::move(newID), kAvatarGoogle));
}

void LoginAccount::LinkAccountExistApple(bool checkA, std::string oldID, std::string newID) {
  StartRoutine(FinishLink(checkA, std::move(oldID), std::move(newID), kAvatarApple));
}

// With checkA the account's cloud save is loaded and replaces the guest's; without it the guest's
// save is carried from oldID to newID. Both ways share the rollback on failure and the removal of
// the old node on success.
Routine LoginAccount::FinishLink(bool checkA, std::string oldID, std::string newID, int avatar) {
  Show(WarningFor(avatar), false);
  GameManager* hub = GameManager::Instance();
  if (hub) hub->ActiveLoading(false);
  co_await NextFrame();
  LobbyManager* lobby = Lobby("the link's end");
  if (!lobby) co_return;
  // LoadData takes no id, so the new one is stored before it is called. The rollback below has to
  // undo this.
  lobby->SaveUserID(newID);
  lobby->SaveUserIP();
  Log::Info("{}", checkA ? "True" : "False");
  // The guest's save as it is here, put back if the account's cannot replace it.
  const DataManager::LocalSave guestSave = DataManager::KeepLocalSave();
  // Must follow KeepLocalSave, or the copy meant for the rollback would be taken from data already
  // cleared.
  if (checkA) lobby->ResetDataLocale();
  Task<> moved = checkA ? lobby->LoadData() : lobby->AccountLink(oldID, newID);
  co_await moved;
  if (!moved.IsCompletedSuccessfully()) {
    // The guest's node is still there: the guest plays on.
    Log::Warning("LoginAccount: the link could not take the save over ({}); the guest stays", FailureOf(moved));
    // The rollback goes id, local save, reload, session, so that ResetLoad runs with the guest's
    // id and data back in place.
    lobby->SaveUserID(oldID);
    if (DataManager* store = lobby->dataManager.get()) store->PutBackLocalSave(guestSave);
    lobby->ResetLoad();
    RestoreGuest();
    BackToLink(nullptr);
    co_return;
  }
  // The guest's node is removed only after the move has succeeded, because the rollback above
  // relies on it.
  co_await lobby->DeleteAccountOld(oldID);
  guestSession_.reset();  // the provider account stays signed in and owns the save
  lobby->ResetLoad();
  if (GameManager* h = GameManager::Instance()) h->ActiveLoading(true);
  Show(link, false);
  Show(account, true);
  lobby->SaveUserInfor(std::nullopt, std::nullopt, avatar);
  ContinueLogin();
}

void LoginAccount::KeepGuestAside() {
  if (std::shared_ptr<AuthService> auth = CloudServices::DefaultAuth()) guestSession_ = auth->SetAsideSession();
}

// Signs the provider account out before the guest comes back. With no session set aside it leaves
// nobody signed in, and the reset keeps one session from being restored twice.
void LoginAccount::RestoreGuest() {
  OutAccount();
  std::shared_ptr<AuthService> auth = CloudServices::DefaultAuth();
  if (auth && guestSession_) auth->RestoreSession(*guestSession_);
  guestSession_.reset();
}

// Common way out of a failed link. A null `why` means that the reason has been logged already.
void LoginAccount::BackToLink(const char* why) {
  Show(link, true);
  if (GameManager* hub = GameManager::Instance()) hub->ActiveLoading(true);
  if (why) Log::Warning("{}", why);
}

void LoginAccount::BackToAccount() {
  Show(link, false);
  // Looks at the profile again instead of assuming it complete; with a name and an age it shows
  // the account panel that ActivePanelLoginAccount hid.
  ContinueLogin();
}

void LoginAccount::ActivePanelLoginAccount() {
  Show(account, false);
  Show(link, true);
  ShowAppleControls();
}

// Hides both warnings, so it serves either panel's button. The stored user id needs no repair:
// LinkWith leaves it as the guest's while the warning is open.
void LoginAccount::NoSelect() {
  Show(panelWarmingAccountExistGG, false);
  Show(panelWarmingAccountExistApple, false);
  RestoreGuest();  // the provider account is given up; the guest signs in again
  Show(link, true);
  if (GameManager* hub = GameManager::Instance()) hub->ActiveLoading(true);
}

}  // namespace game
