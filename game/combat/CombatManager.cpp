/*
 * Answers who can be attacked and announces deaths and triggered points of interest, all for the
 * current chunk. A chunk change drops the old chunk's subscriptions and listens to the new chunk's
 * enemies and level objects. Target queries run in two stages: CollectHostile gathers candidates
 * by side, distance and state without casting rays, then GetTargets or GetBestTarget casts sight
 * rays on what is left. The stages share member buffers that each query overwrites, so a query
 * must not start while another is still walking them.
 */
#include "game/combat/CombatManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/actors/Player.h"
#include "game/ai/EnemyBase.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IDamageSource.h"
#include "game/combat/IPointOfInterest.h"
#include "game/core/GameManager.h"
#include "game/world/Chunk.h"
#include "game/world/ColliderLookup.h"
#include "game/world/IChunkSpawner.h"
#include "game/world/LevelObjectBase.h"

namespace game {
namespace {

// Eyes, not feet: the sight ray starts this high above the source's pivot. [Units: m]
constexpr float kSightRayHeight = 0.75f;
// A facing shorter than this is no facing at all.
constexpr float kMinLookDirLength = 0.5f;

std::string FormatPosition(const eng::Vector3& p) {
    return "(" + eng::Mathf::Format2(p.x) + ", " + eng::Mathf::Format2(p.y) + ", " +
           eng::Mathf::Format2(p.z) + ")";
}

}  // namespace

void CombatManager::Reflect(eng::Fields& f) {
    f("_lookDirTargetFactor", _lookDirTargetFactor);
}

GameManager* CombatManager::Manager() {
    if (!_gameManager) _gameManager.Reset(GameManager::Instance());
    return _gameManager.Get();
}

void CombatManager::OnCreate() {
    GameManager* manager = Manager();
    if (!manager) return;
    manager->CurrentChunk()
        .Subscribe([this](eng::Ref<Chunk> chunk) { OnChunkChanged(chunk.Get()); })
        .AddTo(_compositeDisposable);
}

void CombatManager::OnDestroy() {
    _poiCompositeDisposable.Clear();
    _chunkDisposable.Clear();
    _compositeDisposable.Clear();
    Singleton<CombatManager>::OnDestroy();
}

// The factor multiplies distance in GetBestTarget, so a smaller value makes a direction more
// attractive. With a unit facing the cosine is 1 straight ahead and -1 straight behind.
float CombatManager::FacingFactor(float cosine) const {
    // An empty curve evaluates to 0, which would make every candidate "best" and leave the
    // choice to list order: without an authored curve every direction counts the same.
    if (_lookDirTargetFactor.Length() == 0) return 1;
    return _lookDirTargetFactor.Evaluate(cosine);
}

// ---- Chunk tracking ------------------------------------------------------------------------------

void CombatManager::OnChunkChanged(Chunk* chunk) {
    // Everything chunk-scoped ends with its chunk, so an old chunk's objects are never followed.
    _poiCompositeDisposable.Clear();
    _chunkDisposable.Clear();
    // The index still holds the old chunk's enemies, and the new chunk may have the same number of
    // spawners within the same frame, which RefreshSideIndex alone would take as unchanged.
    _sideIndexDirty = true;
    if (!chunk) return;
    const auto stale = [this] { _sideIndexDirty = true; };
    chunk->AliveEnemies().ObserveAdd([stale](int, EnemyBase* const&) { stale(); }).AddTo(_chunkDisposable);
    chunk->AliveEnemies()
        .ObserveReplace([stale](int, EnemyBase* const&, EnemyBase* const&) { stale(); })
        .AddTo(_chunkDisposable);
    chunk->AliveEnemies().ObserveReset(stale).AddTo(_chunkDisposable);
    chunk->AliveEnemies()
        .ObserveRemove([this, chunk](int, EnemyBase* const& enemy) {
            _sideIndexDirty = true;
            Actor* actor = enemy;
            _onAnyActorDeath.Publish(actor);
            // An empty list before spawning is complete may just be a gap between spawns, so it
            // does not count as the last death.
            if (chunk->EnemiesSpawnIsComplete().Value() && chunk->AliveEnemies().Empty())
                _onLastActorDeath.Publish(actor);
        })
        .AddTo(_chunkDisposable);
    // Objects already present are registered from a copy, so a registration that changed the
    // chunk's collection could not break the loop; later ones arrive through ObserveAdd.
    const std::vector<eng::Ref<LevelObjectBase>> present = chunk->LevelObjects().Items();
    for (const eng::Ref<LevelObjectBase>& levelObject : present) {
        if (levelObject) RegisterLevelObject(*levelObject);
    }
    chunk->LevelObjects()
        .ObserveAdd([this](int, const eng::Ref<LevelObjectBase>& levelObject) {
            if (levelObject) RegisterLevelObject(*levelObject);
        })
        .AddTo(_chunkDisposable);
}

void CombatManager::RegisterLevelObject(LevelObjectBase& levelObject) {
    auto* pointOfInterest = dynamic_cast<IPointOfInterest*>(&levelObject);
    if (!pointOfInterest) return;
    eng::Log::Warning("POI Register: " + levelObject.GameObject().Name() + "!!");
    // Kept in the group that OnChunkChanged clears, so triggers from an old chunk no longer
    // arrive.
    pointOfInterest->OnTriggerAsObservable()
        .Subscribe([this](IPointOfInterest* const& triggered) {
            if (triggered) OnPOITrigger(*triggered);
        })
        .AddTo(_poiCompositeDisposable);
}

void CombatManager::OnPOITrigger(IPointOfInterest& pointOfInterest) {
    eng::Log::Warning("POI Trigger at!: " + FormatPosition(pointOfInterest.GetWorldPos()));
    _onPOITrigger.Publish(&pointOfInterest);
}

// ---- Rules ---------------------------------------------------------------------------------------

bool CombatManager::IsValidTarget(const IDamageSource& source, const IDamageReceiver& target) {
    // Cheap tests come first and the ray last. CanBeTarget is asked for Light sources and skipped
    // for other sides.
    if (source.GetInstanceID() == target.GetInstanceID()) return false;
    if (source.GetFraction() == Fractions::Light && !target.CanBeTarget()) return false;
    if (target.IsDead()) return false;
    return IsTargetInSight(source.GetWorldPos(), target);
}

bool CombatManager::IsTargetInSight(const eng::Vector3& originWorldPos, const eng::Vector3& targetWorldPos) {
    return SightRay(originWorldPos, targetWorldPos, nullptr);
}

bool CombatManager::IsTargetInSight(const eng::Vector3& originWorldPos, const IDamageReceiver& target) {
    return SightRay(originWorldPos, target.GetWorldPos(), &target);
}

bool CombatManager::SightRay(const eng::Vector3& origin, const eng::Vector3& targetPos,
                             const IDamageReceiver* target) const {
    const eng::Vector3 offset = targetPos - origin;
    const float length = offset.Magnitude();
    const eng::Vector3 dir = offset.Normalized();
    const eng::LayerMask mask = eng::LayerMask::GetMask({"Obstacle", "Ground"});
    // The start is raised while the direction stays that of the two pivots, so the ray runs
    // parallel to the pivot line, 0.75 m above it.
    const eng::Vector3 raised = origin + eng::Vector3(0, kSightRayHeight, 0);
    const auto blocks = [&](const eng::RaycastHit& hit) {
        // The distance is measured from the unraised origin. On level ground with a target 5 m
        // away, a hit 4.9 m along the ray lies about 4.96 m off and blocks; one at 4.98 m lies
        // about 5.04 m off and does not.
        return eng::Vector3::Distance(hit.point, origin) <= length;
    };
    const auto ownBody = [target](const eng::RaycastHit& hit) {
        return target && hit.collider && FindOnCollider<IDamageReceiver>(*hit.collider) == target;
    };
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(raised, dir, hit, length, mask)) return true;
    // A first hit on something else decides alone, with no second cast.
    if (!ownBody(hit)) return !blocks(hit);
    // Only a ray that first meets the target itself needs the rest of the line.
    for (const eng::RaycastHit& behind : eng::Physics::RaycastAll(raised, dir, length, mask)) {
        // Each hit is judged by itself, so the order of the results does not matter.
        if (!ownBody(behind) && blocks(behind)) return false;
    }
    return true;
}

// ---- Search --------------------------------------------------------------------------------------

void CombatManager::ConsiderCandidate(const IDamageSource& source, Fractions sourceFraction,
                                      const eng::Vector3& origin, float dist, IDamageReceiver* receiver,
                                      std::vector<IDamageReceiver*>& out) const {
    // These tests plus the caller's sight ray cover the rules of IsValidTarget, so a rule changed
    // there must change here too.
    if (!receiver) return;
    // The side first: it is a field, while the distance needs the world pose (the player and the
    // breakables are walked by every search, whatever its side).
    if (!IsEnemies(sourceFraction, receiver->GetFraction())) return;
    if (eng::Vector3::Distance(origin, receiver->GetWorldPos()) > dist) return;
    // The sight test of validity is left to the caller: it casts the one ray that costs.
    if (source.GetInstanceID() == receiver->GetInstanceID()) return;
    if (sourceFraction == Fractions::Light && !receiver->CanBeTarget()) return;
    if (receiver->IsDead()) return;
    out.push_back(receiver);
}

void CombatManager::CollectHostile(const IDamageSource& source, float dist,
                                   std::vector<IDamageReceiver*>& out) {
    // The fill order of player, enemies by spawner, then the chunk's damage receivers matters:
    // GetBestTarget uses it to break ties. With no manager the list is left empty; with no chunk
    // it holds the player at most.
    out.clear();
    GameManager* manager = Manager();
    if (!manager) return;
    const Fractions fraction = source.GetFraction();
    const eng::Vector3 origin = source.GetWorldPos();
    eng::Ref<Player> player = manager->CurrentPlayer().Value();
    if (player) ConsiderCandidate(source, fraction, origin, dist, player.Get(), out);
    eng::Ref<Chunk> chunk = manager->CurrentChunk().Value();
    if (!chunk) return;
    RefreshSideIndex(*chunk);
    // With one hostile side its list is walked in place, without copying or sorting; null means no
    // listed enemy is hostile.
    const std::vector<Indexed>* walked = nullptr;
    int sidesWalked = 0;
    for (int side = 0; side < kSides; ++side) {
        if (_enemiesBySide[side].empty() || !IsEnemies(fraction, static_cast<Fractions>(side))) continue;
        walked = &_enemiesBySide[side];
        ++sidesWalked;
    }
    if (sidesWalked > 1) {
        // Enemies of two sides: merged back into enumeration order, which breaks ties.
        _enemyOrder.clear();
        for (int side = 0; side < kSides; ++side) {
            if (IsEnemies(fraction, static_cast<Fractions>(side)))
                _enemyOrder.insert(_enemyOrder.end(), _enemiesBySide[side].begin(),
                                   _enemiesBySide[side].end());
        }
        // Sides holding orders 0, 2 and 1, 3 come out as 0, 1, 2, 3.
        std::sort(_enemyOrder.begin(), _enemyOrder.end(),
                  [](const Indexed& a, const Indexed& b) { return a.order < b.order; });
        walked = &_enemyOrder;
    }
    if (walked) {
        for (const Indexed& indexed : *walked)
            ConsiderCandidate(source, fraction, origin, dist, indexed.enemy, out);
    }
    for (const eng::Ref<IDamageReceiver>& receiver : chunk->AliveDamageReceivers())
        ConsiderCandidate(source, fraction, origin, dist, receiver.Get(), out);
}

void CombatManager::RefreshSideIndex(const Chunk& chunk) {
    // Rebuilt once per frame at most, unless a change in the living enemies or the number of
    // spawners forces it sooner. The frame test picks up a changed side, which raises no notice
    // here; until the rebuild, ConsiderCandidate still checks the present side of those listed.
    const int64_t frame = eng::Time::FrameCount();
    if (!_sideIndexDirty && _sideIndexFrame == frame && _sideIndexSpawners == chunk.EnemySpawners().size())
        return;
    for (std::vector<Indexed>& side : _enemiesBySide)
        side.clear();
    int order = 0;
    for (const eng::Ref<IChunkSpawner>& spawner : chunk.EnemySpawners()) {
        if (!spawner) continue;
        for (EnemyBase* enemy : spawner->SpawnedEnemies()) {
            const int side = enemy ? static_cast<int>(enemy->GetFraction()) : -1;
            // A side outside the table is hostile to nobody and nobody's target.
            if (side >= 0 && side < kSides) _enemiesBySide[side].push_back({enemy, order});
            // Counts null and unlisted enemies too, so the number is the enemy's place in the
            // whole walk.
            ++order;
        }
    }
    _sideIndexDirty = false;
    _sideIndexFrame = frame;
    _sideIndexSpawners = chunk.EnemySpawners().size();
}

std::vector<IDamageReceiver*> CombatManager::GetTargets(const IDamageSource& source, float dist) {
    CollectHostile(source, dist, _hostile);
    const eng::Vector3 origin = source.GetWorldPos();
    std::vector<IDamageReceiver*> targets;
    targets.reserve(_hostile.size());
    for (IDamageReceiver* receiver : _hostile) {
        if (IsTargetInSight(origin, *receiver)) targets.push_back(receiver);
    }
    return targets;
}

std::vector<int> CombatManager::GetTargetsPriority(const IDamageSource& source, float dist) {
    std::vector<int> priorities;
    for (const IDamageReceiver* receiver : GetTargets(source, dist))
        priorities.push_back(receiver->GetTargetPriority());
    return priorities;
}

int CombatManager::GetMaxTargetsPriority(const IDamageSource& source, float dist) {
    // Lower numbers rank higher, so the top priority is the minimum: 3, 1 and 2 give 1. With no
    // target the result stays the largest int, which no real priority can exceed.
    int best = std::numeric_limits<int>::max();
    for (const IDamageReceiver* receiver : GetTargets(source, dist))
        best = std::min(best, receiver->GetTargetPriority());
    return best;
}

std::vector<IDamageReceiver*> CombatManager::GetTargetsInRange(const IDamageSource& damageSource,
                                                               float maxDistance, bool all,
                                                               bool ignoreObstacles) {
    // Every target is in sight: validity includes the sight ray, so ignoreObstacles has nothing
    // left to spare here; one ray per candidate is the whole cost.
    (void)ignoreObstacles;
    if (all) return GetTargets(damageSource, maxDistance);
    // Holds exactly one entry, which is null when nothing is in sight; the branch above returns an
    // empty list in that case. Callers must check the entry itself.
    return {GetBestTarget(damageSource, maxDistance)};
}

IDamageReceiver* CombatManager::GetBestTarget(const IDamageSource& damageSource, float maxDistance) {
    CollectHostile(damageSource, maxDistance, _hostile);
    const eng::Vector3 origin = damageSource.GetWorldPos();
    const eng::Vector3 sourceLook = damageSource.GetLookDir();
    constexpr float kMaxMark = std::numeric_limits<float>::max();

    // Rank every hostile candidate without a ray, then cast rays in rank order: the first one in
    // sight is the best (priority, then mark, then enumeration order), and the rest need no ray.
    _candidates.clear();
    for (size_t i = 0; i < _hostile.size(); ++i) {
        IDamageReceiver* receiver = _hostile[i];
        const eng::Vector3 offset = receiver->GetWorldPos() - origin;
        const eng::Vector3 dir = offset.Normalized();
        // Without a facing the direction to the target stands in for it, so each candidate gets a
        // cosine of 1 and distance decides within a priority.
        const eng::Vector3 look = sourceLook.Magnitude() < kMinLookDirLength ? dir : sourceLook;
        const float factor = FacingFactor(eng::Vector3::Dot(look, dir));
        // The mark is distance weighted by facing, smaller being better: 6 m at factor 0.5 gives 3
        // and beats 4 m at factor 1. A factor of about zero takes the lowest float, so it comes
        // ahead of the other marks of its priority regardless of distance.
        const float mark = eng::Mathf::Approximately(factor, 0) ? std::numeric_limits<float>::lowest()
                                                                : offset.Magnitude() * factor;
        // A mark that never beats the largest float (or is not a number) is never chosen.
        if (!(mark < kMaxMark)) continue;
        _candidates.push_back({receiver, receiver->GetTargetPriority(), mark, static_cast<int>(i)});
    }
    // std::sort is not stable, so the order field settles equal marks. NaN marks were dropped
    // above, as they would break the strict ordering the sort relies on.
    std::sort(_candidates.begin(), _candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.mark != b.mark) return a.mark < b.mark;
        return a.order < b.order;
    });
    for (const Candidate& candidate : _candidates) {
        if (IsTargetInSight(origin, *candidate.receiver)) return candidate.receiver;
    }
    return nullptr;
}

}  // namespace game
