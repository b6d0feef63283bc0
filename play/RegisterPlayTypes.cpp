#include "play/RegisterPlayTypes.h"

#include "engine/data/Assets.h"
#include "engine/data/TypeRegistry.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/camera/CameraViewChange.h"
#include "play/combat/SOSkillManager.h"
#include "play/combat/SkillManager.h"
#include "play/combat/DamageReceiver.h"
#include "play/combat/DamageSender.h"
#include "play/combat/DamageSenderDefault.h"
#include "play/combat/DamageSenderMultiOfPlayer.h"
#include "play/combat/DamagerSenderOfTrap.h"
#include "play/combat/IDirection.h"
#include "play/enemies/EnemyController.h"
#include "play/enemies/EnemyDamageSender.h"
#include "play/enemies/EnemyProjectile.h"
#include "play/input/InputManager.h"
#include "play/items/ChestController.h"
#include "play/items/ItemContact.h"
#include "play/items/ItemManager.h"
#include "play/items/ItemReward.h"
#include "play/items/ItemTrigger.h"
#include "play/items/ProcessDuty.h"
#include "play/items/SOItem.h"
#include "play/items/SOItemManager.h"
#include "play/items/SpawnItem.h"
#include "play/items/SpawnManager.h"
#include "play/npc/NPC.h"
#include "play/npc/NPCGameObject.h"
#include "play/npc/NPC_TUTORIAL.h"
#include "play/player/ADSDie.h"
#include "play/player/DamageReceiverOfPlayer.h"
#include "play/player/PlayerAnimation.h"
#include "play/player/PlayerAudio.h"
#include "play/player/PlayerController.h"
#include "play/player/PlayerEffect.h"
#include "play/player/PlayerInfor.h"
#include "play/player/PlayerJump.h"
#include "play/player/PlayerSkill.h"
#include "play/player/PlayerMovement.h"
#include "play/player/Player_Skill_1.h"
#include "play/player/Player_Skill_2.h"
#include "play/player/Player_Skill_Recover.h"
#include "play/world/EffectAttack.h"
#include "play/world/TargetPlayer.h"
#include "play/world/CheckPoint.h"
#include "play/world/Gate.h"
#include "play/world/GateMove.h"

namespace game {

void RegisterPlayTypes() {
  auto& types = engine::TypeRegistry::Instance();
  types.Register<NPCGameObject>("NPCGameObject");
  types.Register<NPC_TUTORIAL>("NPC_TUTORIAL");
  types.Register<NPC>("NPC");
  types.Register<PlayerController>("PlayerController");
  types.Register<PlayerInfor>("PlayerInfor");
  types.Register<PlayerMovement>("PlayerMovement");
  types.Register<PlayerJump>("PlayerJump");
  types.Register<PlayerSkill>("PlayerSkill");
  types.Register<PlayerAnimation>("PlayerAnimation");
  types.Register<PlayerEffect>("PlayerEffect");
  types.Register<PlayerAudio>("PlayerAudio");
  types.Register<DamageReceiverOfPlayer>("DamageReceiverOfPlayer");
  types.Register<ADSDie>("ADSDie");
  types.Register<SendDirection>("SendDirection");
  types.Register<DamageSenderMultiOfPlayer>("DamageSenderMultiOfPlayer");
  types.Register<DamageSender>("DamageSender");
  types.Register<DamageSenderDefault>("DamageSenderDefault");
  types.Register<DamagerSenderOfTrap>("DamagerSenderOfTrap");
  types.Register<DamageReceiver>("DamageReceiver");
  types.Register<InputManager>("InputManager");
  types.Register<CameraFollowPlayer>("CameraFollowPlayer");
  types.Register<CameraViewChange>("CameraViewChange");
  types.Register<EffectAttack>("EffectAttack");
  types.Register<SkillManager>("SkillManager");
  types.Register<Player_Skill_1>("Player_Skill_1");
  types.Register<Player_Skill_2>("Player_Skill_2");
  types.Register<Player_Skill_Recover>("Player_Skill_Recover");
  types.Register<ItemManager>("ItemManager");
  types.Register<ItemReward>("ItemReward");
  types.Register<ItemTrigger>("ItemTrigger");
  types.Register<ProcessDuty>("ProcessDuty");
  types.Register<EnemyController>("EnemyController");
  types.Register<EnemyDamageSender>("EnemyDamageSender");
  types.Register<EnemyProjectile>("EnemyProjectile");
  types.Register<TargetPlayer>("TargetPlayer");
  types.Register<SpawnManager>("SpawnManager");
  types.Register<SpawnItem>("SpawnItem");
  types.Register<ItemContact>("ItemContact");
  types.Register<ChestController>("ChestController");
  types.Register<CheckPoint>("CheckPoint");
  types.Register<Gate>("Gate");
  types.Register<GateMove>("GateMove");
  engine::Assets::RegisterConfigType<SOItemManager>("SOItemManager");
  engine::Assets::RegisterConfigType<SOItem>("SOItem");
  engine::Assets::RegisterConfigType<SOSkillManager>("SOSkillManager");
  engine::Assets::RegisterConfigType<SOSkillInfor>("SOSkillInfor");
}

}  // namespace game
