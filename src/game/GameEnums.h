#pragma once
// The game's shared enumerations. Each is numbered from 0 in the order listed; content and analytics use the names.
#include "platform/content/EnumNames.h"

namespace rl {

RL_ENUM(GameState, Loading, LevelLoad, LevelActive, LevelStarted, CopterDestroyed, LevelFail)
RL_ENUM(LevelState, Idle, Active, EndLevel, CopterDestroyed, Fail)
RL_ENUM(LevelType, Common, Boat, BackView)
RL_ENUM(StageState, Idle, Starting, Active, EndLoop, WaitingToComplete, Finished, Edit, None, CopterDestroyed,
        ConvoyFail, Airstrike)
RL_ENUM(StageType, KillEmAll, Convoy, AllySupport, FlyOver, StaticShoot)
RL_ENUM(WeaponType, None, Gatling, Cannon, Cannon4, Laser, TwinGatling, Cannon22, SideRockets)
// Upgradeable characteristics of a weapon; the spelling is the saved and analytics name.
RL_ENUM(WeaponLevelTaype, None, Speed, Damage, Accuracity)
RL_ENUM(UnlockType, None, Weapon, Decal, Color, Helmet)
RL_ENUM(ConvoyState, Idle, Active, Safe, Death)
RL_ENUM(AttackBuildingType, None, Rockets, BigMissile)
RL_ENUM(BoatType, Idle, Moving)
RL_ENUM(AdType, None, Banner, Interstitial, Rewarded)
RL_ENUM(RewardedAdContext, None, UnlockWeaponFromReward, UnlockWeaponFromShop, RearmAirstrikeFromGame,
        RewardAirstrikeFromMain, LevelCompleteX3Money, AddFreeMoney, UnlockWeapon1, UnlockWeapon2, UnlockWeapon3,
        StartBonusLevel, UseUnlockDecalFromLevel, UseUnlockDecalFromShop, UseUnlockHelmetFromLevel,
        UseUnlockHelmetFromShop, UnlockRandomDecalFromShop)

}  // namespace rl
