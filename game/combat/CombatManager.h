// Whom a source can hit: hostility between the sides, validity and line of
// sight of a target, the hostile targets of the current chunk (the player, the
// spawners' enemies, the chunk's breakables, always read live) and the single
// best one for a weapon or an enemy. It also relays the current chunk's enemy
// deaths (every one, and the last one once spawning is over) and the triggers
// of its points of interest.
//
//   Relays ...... OnAnyActorDeath, OnLastActorDeath, OnPOITriggerAsObservable
//   Rules ....... IsEnemies, IsValidTarget, IsTargetInSight
//   Search ...... GetTargets, GetMaxTargetsPriority, GetTargetsInRange
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector3.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/combat/Fractions.h"
#include "game/core/Singleton.h"

namespace game {

class Actor;
class Chunk;
class EnemyBase;
class GameManager;
class IDamageReceiver;
class IDamageSource;
class IPointOfInterest;
class LevelObjectBase;

class CombatManager : public Singleton<CombatManager> {
public:
    // ---- Relays ---------------------------------------------------------------------------------
    /// Every enemy that leaves the current chunk's alive enemies.
    const eng::EventStream<Actor*>& OnAnyActorDeath() const { return _onAnyActorDeath; }
    /// The enemy whose removal left the chunk without alive enemies after its spawning completed.
    const eng::EventStream<Actor*>& OnLastActorDeath() const { return _onLastActorDeath; }
    /// Triggered points of interest of the current chunk.
    const eng::EventStream<IPointOfInterest*>& OnPOITriggerAsObservable() const { return _onPOITrigger; }

    // ---- Rules ----------------------------------------------------------------------------------
    bool IsEnemies(Fractions source, Fractions destination) const { return IsHostile(source, destination); }
    /// Not myself, not refused by CanBeTarget (Light sources only), alive, and in sight.
    bool IsValidTarget(const IDamageSource& source, const IDamageReceiver& target);
    /// One ray from 0.75 m above origin toward target against "Obstacle" and "Ground": clear, or
    /// the first hit lies beyond the target.
    bool IsTargetInSight(const eng::Vector3& originWorldPos, const eng::Vector3& targetWorldPos);
    /// The same ray toward the target's position, except that the target's own body never hides
    /// it: a crate or sandbags are cover on "Obstacle" for what stands behind them, yet can be
    /// seen, shot and blown up themselves. Every search and the validity test use this form.
    bool IsTargetInSight(const eng::Vector3& originWorldPos, const IDamageReceiver& target);

    // ---- Search ---------------------------------------------------------------------------------
    /// The hostile, valid targets within dist (m) of the source, in enumeration order: the player,
    /// then each spawner's enemies, then the chunk's breakables. Collected before it returns, so a
    /// caller may damage and kill while walking the result (re-checking IsDead before each hit).
    std::vector<IDamageReceiver*> GetTargets(const IDamageSource& source, float dist);
    /// The priorities of GetTargets(source, dist), element by element.
    std::vector<int> GetTargetsPriority(const IDamageSource& source, float dist);
    /// The smallest (most important) priority among GetTargets, or the largest int without any.
    int GetMaxTargetsPriority(const IDamageSource& source, float dist);
    /// all false: exactly one element, the best target (nullptr when none qualifies): the most
    /// important priority present, then the smallest distance times the facing factor, ties to the
    /// earlier in enumeration order. all true: every hostile, valid target within maxDistance, in
    /// enumeration order. ignoreObstacles only spares the repeated sight test; every target is
    /// still in sight. Collected before it returns (see GetTargets).
    std::vector<IDamageReceiver*> GetTargetsInRange(const IDamageSource& damageSource, float maxDistance,
                                                    bool all, bool ignoreObstacles);
    /// The best target alone: GetTargetsInRange(source, maxDistance, false, false)[0].
    IDamageReceiver* GetBestTarget(const IDamageSource& damageSource, float maxDistance);

    /// An actor changed sides: the next search sorts the enemies by side again.
    void SidesChanged() { _sideIndexDirty = true; }

    // ---- Points of interest ---------------------------------------------------------------------
    /// Follows the object's triggers while its chunk is current, when it is a point of interest.
    void RegisterLevelObject(LevelObjectBase& levelObject);
    void OnPOITrigger(IPointOfInterest& pointOfInterest);

    /// The facing factor for a cosine between facing and direction to the target (-1 .. 1): the
    /// authored curve, or 1 when none is authored.
    float FacingFactor(float cosine) const;

    // ---- Hooks ----------------------------------------------------------------------------------
    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    struct Candidate {
        IDamageReceiver* receiver = nullptr;
        int priority = 0;
        float mark = 0;
        int order = 0;
    };
    /// A spawned enemy of the current chunk with its place in enumeration order.
    struct Indexed {
        EnemyBase* enemy = nullptr;
        int order = 0;
    };
    static constexpr int kSides = 3;  ///< Neutral, Light, Dark: the sides the hostility table knows.

    GameManager* Manager();
    /// The sight ray; hits on target's own colliders (when given) are looked through.
    bool SightRay(const eng::Vector3& origin, const eng::Vector3& targetPos,
                  const IDamageReceiver* target) const;
    void OnChunkChanged(Chunk* chunk);
    /// Hostile candidates within dist, in enumeration order, before the sight test.
    void CollectHostile(const IDamageSource& source, float dist, std::vector<IDamageReceiver*>& out);
    /// The spawned enemies by side, current for this frame and the chunk's alive enemies.
    void RefreshSideIndex(const Chunk& chunk);
    void ConsiderCandidate(const IDamageSource& source, Fractions sourceFraction, const eng::Vector3& origin,
                           float dist, IDamageReceiver* receiver, std::vector<IDamageReceiver*>& out) const;

    // Authored
    /// Multiplier of a target's distance by the cosine between the source's facing and the
    /// direction to the target; smaller products win, a zero factor wins outright.
    eng::Curve _lookDirTargetFactor = eng::Curve::Constant(-1, 1, 1);

    // Run time
    eng::Ref<GameManager> _gameManager;
    eng::SubscriptionGroup _compositeDisposable;     ///< The manager's lifetime.
    eng::SubscriptionGroup _chunkDisposable;         ///< The current chunk.
    eng::SubscriptionGroup _poiCompositeDisposable;  ///< The current chunk's points of interest.
    eng::EventStream<Actor*> _onAnyActorDeath;
    eng::EventStream<Actor*> _onLastActorDeath;
    eng::EventStream<IPointOfInterest*> _onPOITrigger;
    std::vector<IDamageReceiver*> _hostile;  ///< Reused by every search: no allocation once warm.
    std::vector<Candidate> _candidates;
    // Every enemy searches for the soldier every frame; walking every other enemy of its own side
    // to find him made the search grow with the square of the crowd. The index hands each search
    // only the sides its source is hostile to. It is rebuilt when the chunk, its alive enemies, its
    // spawners or an actor's side change, and at the first search of every frame besides.
    std::vector<Indexed> _enemiesBySide[kSides];  ///< Reused: no allocation once warm.
    std::vector<Indexed> _enemyOrder;             ///< The walked sides merged, when more than one.
    bool _sideIndexDirty = true;
    int64_t _sideIndexFrame = -1;   ///< The frame the index was built in.
    size_t _sideIndexSpawners = 0;  ///< The chunk's spawner count then.
};

}  // namespace game
