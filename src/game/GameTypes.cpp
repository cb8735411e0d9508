/*
 * Ties the game's component classes to the names they are registered under. One function walks a
 * flat list and hands the engine's registry a type and a string for each entry, keeping no state
 * of its own. The includes above it are there for that list: add is a template given the class
 * itself, so a new entry needs its header here as well as its line below.
 */
#include "game/GameTypes.h"

#include "game/cameras/CameraAdjustment.h"
#include "game/cameras/CompensateRotation.h"
#include "game/cameras/MouseLookCustom.h"
#include "game/cameras/SyncCameras.h"
#include "game/effects/ActivationEventRelay.h"
#include "game/effects/BezierRandomSpline.h"
#include "game/effects/Demo3SpeedControl.h"
#include "game/effects/DisableTargets.h"
#include "game/effects/Dummy.h"
#include "game/effects/FPSDisplay.h"
#include "game/effects/MotionControl.h"
#include "game/effects/OffScreenIndicatorHandler.h"
#include "game/effects/OffScreenIndicatorManager.h"
#include "game/effects/Radar.h"
#include "game/effects/RandomValues.h"
#include "game/effects/RotateUI.h"
#include "game/frontend/CashManager.h"
#include "game/frontend/LevelSelectionManager.h"
#include "game/frontend/MissionCompleteReward.h"
#include "game/frontend/MyMainMenu.h"
#include "game/frontend/NativeAdsHandler.h"
#include "game/frontend/RewardedVideoManger.h"
#include "game/frontend/Splash.h"
#include "game/frontend/SplashScreenManager.h"
#include "game/frontend/buttonScound.h"
#include "game/frontend/mMailMessenger.h"
#include "game/level/LevelManager.h"
#include "game/level/SoundController.h"
#include "game/objectives/ParkPoint.h"
#include "game/objectives/parkdistance.h"
#include "game/player/ControlPanel.h"
#include "game/player/EnemyDeathManager.h"
#include "game/player/HeliRotorController.h"
#include "game/player/HeliShooting.h"
#include "game/player/HelicopterController.h"
#include "game/player/PlayerHealth.h"
#include "game/player/Waypoint.h"
#include "game/player/WolfAttack.h"
#include "game/player/WolfBasicLocomotion.h"
#include "game/player/WolfCharacter.h"
#include "game/player/WolfShooting.h"
#include "game/player/sadad.h"
#include "game/player/waterFail.h"
#include "game/ui/FadeInOut.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Registry.h"

namespace qb {

// The list covers component classes only. Helpers such as Bezier, a plain struct of static
// functions, have no entry, and neither has a nested settings type like
// CameraAdjustment::CameraOrbitSettings, which describes itself through its own describe.
void registerGameTypes() {
    // Held by reference, so the entries land in the registry that registry() returns and not in a
    // local copy.
    Registry& r = registry();
    // The type argument and the string are separate: the compiler checks the first, nothing here
    // checks the second. Renaming a class leaves its string as it was, and a mistyped string still
    // compiles.
    r.add<LevelManager>("LevelManager");
    r.add<SoundController>("SoundController");
    r.add<UiManager>("UiManager");
    r.add<FadeInOut>("FadeInOut");
    r.add<CashManager>("CashManager");
    r.add<MissionCompleteReward>("MissionCompleteReward");
    r.add<Splash>("Splash");
    r.add<SplashScreenManager>("SplashScreenManager");
    r.add<MyMainMenu>("MyMainMenu");
    // The string repeats the class's spelling letter for letter, lower-case start included; the
    // same holds for RewardedVideoManger and parkdistance below.
    r.add<buttonScound>("buttonScound");
    r.add<LevelSelectionManager>("LevelSelectionManager");
    r.add<mMailMessenger>("mMailMessenger");
    r.add<PlayerHealth>("PlayerHealth");
    r.add<WolfBasicLocomotion>("WolfBasicLocomotion");
    r.add<WolfCharacter>("WolfCharacter");
    r.add<RewardedVideoManger>("RewardedVideoManger");
    r.add<NativeAdsHandler>("NativeAdsHandler");
    r.add<waterFail>("waterFail");
    r.add<ParkPoint>("ParkPoint");
    r.add<parkdistance>("parkdistance");
    r.add<CameraAdjustment>("CameraAdjustment");
    r.add<EnemyDeathManager>("EnemyDeathManager");
    r.add<Waypoint>("Waypoint");
    r.add<WolfAttack>("WolfAttack");
    r.add<WolfShooting>("WolfShooting");
    r.add<sadad>("sadad");
    r.add<SyncCameras>("SyncCameras");
    r.add<MouseLookCustom>("MouseLookCustom");
    r.add<CompensateRotation>("CompensateRotation");
    r.add<HeliRotorController>("HeliRotorController");
    r.add<ControlPanel>("ControlPanel");
    r.add<HelicopterController>("HelicopterController");
    r.add<HeliShooting>("HeliShooting");
    r.add<OffScreenIndicatorHandler>("OffScreenIndicatorHandler");
    r.add<OffScreenIndicatorManager>("OffScreenIndicatorManager");
    r.add<Radar>("Radar");
    r.add<RandomValues>("RandomValues");
    // This class describes its IE_MoveMe and AddCurve as ops beside its fields, so both its data
    // and its operations are reached by name.
    r.add<BezierRandomSpline>("BezierRandomSpline");
    r.add<MotionControl>("MotionControl");
    r.add<Demo3SpeedControl>("Demo3SpeedControl");
    r.add<RotateUI>("RotateUI");
    r.add<FPSDisplay>("FPSDisplay");
    r.add<DisableTargets>("DisableTargets");
    r.add<Dummy>("Dummy");
    r.add<ActivationEventRelay>("ActivationEventRelay");
}

}  // namespace qb
