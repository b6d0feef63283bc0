/*
 * Pairs the C++ types of level play with string names in a single pass. Component types go to the
 * shared TypeRegistry and configuration types go to Assets, each as a template argument and a
 * string. The object frame checks are added last, when both kinds are in place. The pass has no
 * branches and returns nothing to its caller. A new type takes its include and one line in the
 * function.
 */
#include "play/RegisterPlayTypes.h"

#include "engine/data/Assets.h"
#include "engine/data/TypeRegistry.h"
#include "play/ObjectFrameChecks.h"
#include "play/bosses/BossInfor.h"
#include "play/bosses/BossCaveController.h"
#include "play/bosses/Boss_1_Controller.h"
#include "play/bosses/Boss_2_Controller.h"
#include "play/bosses/Boss_2_Skill_2.h"
#include "play/bosses/Boss_3_Controller.h"
#include "play/bosses/DamageSenderOfBoss.h"
#include "play/bosses/EnemyBossCave.h"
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
#include "play/enemies/DoNotAttackEnemy.h"
#include "play/enemies/Enemy.h"
#include "play/enemies/EnemyController.h"
#include "play/enemies/EnemyDamageSender.h"
#include "play/enemies/EnemyProjectile.h"
#include "play/enemies/EnemyProjectileSpawn.h"
#include "play/enemies/EnemySpawner.h"
#include "play/enemies/FlyEnemy.h"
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
#include "play/pets/PetManager.h"
#include "play/pets/PetMove.h"
#include "play/pets/Pet_1.h"
#include "play/pets/Pet_2.h"
#include "play/pets/Pet_3.h"
#include "play/pets/Pet_4.h"
#include "play/pets/Pet_5.h"
#include "play/pets/Pet_6.h"
#include "play/pets/Pet_7.h"
#include "play/pets/SOPet.h"
#include "play/pets/SOPetManager.h"
#include "play/pets/SkillMovePet.h"
#include "play/pets/SkillPet.h"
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
#include "play/world/ActiveGameObject.h"
#include "play/world/ActiveGameObjectManager.h"
#include "play/world/ActiveGameObjectMove.h"
#include "play/world/AnimateWhileMoving.h"
#include "play/world/Area_Arrow_Trap.h"
#include "play/world/Arrow_Trap.h"
#include "play/world/Arrow_Trap_Motion.h"
#include "play/world/CelingTrap.h"
#include "play/world/DestroyObjectt.h"
#include "play/world/FireFlyPatrol.h"
#include "play/world/GameObjectMove.h"
#include "play/world/GameObjectMoveTarget.h"
#include "play/world/Health.h"
#include "play/world/HpPlayer.h"
#include "play/world/Lighting.h"
#include "play/world/MoveBackground.h"
#include "play/world/TrapDame.h"
#include "play/world/WaterController.h"
#include "play/world/WaterSpring.h"

namespace game {

// Works by plain repetition: this function registers a type only if it has a line here, and
// nothing looks for types that were left out. A class can therefore compile and link and still get
// no name from this function.
void RegisterPlayTypes() {
  // Held by reference so that the lines below fill the one shared registry; a copy would take the
  // names and vanish at the end of the function.
  auto& types = engine::TypeRegistry::Instance();
  // The compiler checks the template argument but not the string. A misspelt string still builds
  // and registers the type under the misspelt name, so renaming a class means looking at both
  // halves together.
  types.Register<NPCGameObject>("NPCGameObject");
  types.Register<NPC_TUTORIAL>("NPC_TUTORIAL");
  types.Register<NPC>("NPC");
  // BossCaveController looks for this type on the player's object and reads the health through its
  // playerInfor. If either link is missing it takes the health as 0, and the end of its explosion
  // then skips the loot, the mission report and the exit.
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
  // No include above bears this type's name, so its declaration arrives through another header;
  // removing an include that seems unrelated can break this line.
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
  types.Register<DamageSenderOfBoss>("DamageSenderOfBoss");
  types.Register<Boss_1_Controller>("Boss_1_Controller");
  types.Register<CheckPoint>("CheckPoint");
  types.Register<Gate>("Gate");
  types.Register<GateMove>("GateMove");
  types.Register<Boss_2_Controller>("Boss_2_Controller");
  types.Register<Boss_2_Skill_2>("Boss_2_Skill_2");
  types.Register<Boss_3_Controller>("Boss_3_Controller");
  // Its base ABBoss gets no line in this function. The base's fields still reach the field set,
  // because BossCaveController::Fields calls ABBoss::Fields before adding its own.
  types.Register<BossCaveController>("BossCaveController");
  // The cave boss searches each minion it makes for this type. A minion without it is still
  // activated, but it never enters spawnList and so does not count toward maxSpawnCount.
  types.Register<EnemyBossCave>("EnemyBossCave");
  types.Register<EnemyController>("EnemyController");
  types.Register<FlyEnemy>("FlyEnemy");
  types.Register<EnemySpawner>("EnemySpawner");
  types.Register<EnemyProjectileSpawn>("EnemyProjectileSpawn");
  types.Register<Enemy>("Enemy");
  types.Register<DoNotAttackEnemy>("DoNotAttackEnemy");
  types.Register<EnemyDamageSender>("EnemyDamageSender");
  types.Register<EnemyProjectile>("EnemyProjectile");
  types.Register<TargetPlayer>("TargetPlayer");
  types.Register<SpawnManager>("SpawnManager");
  types.Register<SpawnItem>("SpawnItem");
  types.Register<ItemContact>("ItemContact");
  types.Register<ChestController>("ChestController");
  types.Register<PetManager>("PetManager");
  types.Register<PetMove>("PetMove");
  types.Register<Pet_1>("Pet_1");
  types.Register<Pet_2>("Pet_2");
  types.Register<Pet_3>("Pet_3");
  types.Register<Pet_4>("Pet_4");
  types.Register<Pet_5>("Pet_5");
  types.Register<Pet_6>("Pet_6");
  types.Register<Pet_7>("Pet_7");
  types.Register<SkillPet>("SkillPet");
  types.Register<SkillMovePet>("SkillMovePet");
  // Configuration types go through Assets rather than the registry reference used around them,
  // although the pair of type and name has the same form. Moving such a line to types.Register
  // would leave Assets without the type.
  engine::Assets::RegisterConfigType<SOItemManager>("SOItemManager");
  engine::Assets::RegisterConfigType<SOItem>("SOItem");
  types.Register<ActiveGameObject>("ActiveGameObject");
  types.Register<ActiveGameObjectManager>("ActiveGameObjectManager");
  types.Register<ActiveGameObjectMove>("ActiveGameObjectMove");
  types.Register<AnimateWhileMoving>("AnimateWhileMoving");
  types.Register<Area_Arrow_Trap>("Area_Arrow_Trap");
  types.Register<Arrow_Trap>("Arrow_Trap");
  types.Register<Arrow_Trap_Motion>("Arrow_Trap_Motion");
  types.Register<CelingTrap>("CelingTrap");
  types.Register<DestroyObjectt>("DestroyObjectt");
  types.Register<FireFlyPatrol>("FireFlyPatrol");
  types.Register<GameObjectMove>("GameObjectMove");
  types.Register<GameObjectMoveTarget>("GameObjectMoveTarget");
  types.Register<Health>("Health");
  types.Register<HpPlayer>("HpPlayer");
  types.Register<Lighting>("Lighting");
  types.Register<MoveBackground>("MoveBackground");
  types.Register<TrapDame>("TrapDame");
  types.Register<WaterController>("WaterController");
  types.Register<WaterSpring>("WaterSpring");
  engine::Assets::RegisterConfigType<SOSkillManager>("SOSkillManager");
  engine::Assets::RegisterConfigType<SOSkillInfor>("SOSkillInfor");
  engine::Assets::RegisterConfigType<SOPetManager>("SOPetManager");
  engine::Assets::RegisterConfigType<SOPet>("SOPet");
  // The boss statistics: ABBoss reaches them through its health holder, checks the number of
  // damages at load and copies the speed and damages at its start step.
  engine::Assets::RegisterConfigType<BossInfor>("BossInfor");
  // Comes after the last registration, so the rules are added when all the names above are already
  // known.
  RegisterObjectFrameChecks();
}

}  // namespace game
