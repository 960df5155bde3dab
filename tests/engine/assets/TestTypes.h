// Components and configuration types the asset tests author in their fixtures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/EventBinding.h"
#include "engine/assets/EventList.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace assets_test {

using namespace eng;

// An inline function with a local static gives one list for the whole program, however many test
// files include this header. Entries pile up until a test clears them.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

enum class Fraction { Neutral = 0, Light = 1, Dark = 2 };

class Health : public Component {
public:
    int _max = 100;
    float _regen = 0.5f;
    // Left out of Reflect, so it is neither loaded nor dumped; tests read it to see which Health a
    // call reached.
    int _damageTaken = 0;  // run-time state, not authored

    // The strings are the keys used in the JSON and in error paths such as "(Health)._regen", so
    // renaming one means changing the fixtures and the expected messages.
    void Reflect(Fields& f) override {
        f("_max", _max);
        f("_regen", _regen);
    }
    void Damage(int amount) { _damageTaken += amount; }
};

class Marker : public Component {
public:
    int _barType = 0;
    Color _tint = Color::White();
    // Qualified with eng:: because components have a member function GameObject(), which would
    // hide the type's name inside the class.
    Ref<eng::GameObject> _self;

    void Reflect(Fields& f) override {
        f("_barType", _barType);
        f("_tint", _tint);
        f("_self", _self);
    }
};

// Brings the kinds of reference together in one component: to a transform, a component, an object,
// a list of components, an asset and an event target.
class Shooter : public Component {
public:
    Ref<eng::Transform> _muzzle;
    Ref<Health> _health;
    Ref<eng::GameObject> _gun;
    Ref<Marker> _marker;
    std::vector<Ref<Health>> _targets;
    AssetRef<eng::GameObject> _hitFx;
    EventBinding _onFire;

    void Reflect(Fields& f) override {
        f("_muzzle", _muzzle);
        f("_health", _health);
        f("_gun", _gun);
        f("_marker", _marker);
        f("_targets", _targets);
        f("_hitFx", _hitFx);
        f("_onFire", _onFire);
    }
};

class Recorder : public Component {
public:
    // Prefixes each log entry, so that several recorders can be told apart in the shared log.
    std::string _label = "recorder";
    Ref<Recorder> _peer;

    void Reflect(Fields& f) override {
        f("_label", _label);
        f("_peer", _peer);
    }
    void OnCreate() override { HookLog().push_back(_label + ".OnCreate"); }
    void OnEnable() override { HookLog().push_back(_label + ".OnEnable"); }
    void OnStart() override { HookLog().push_back(_label + ".OnStart"); }
    void OnDisable() override { HookLog().push_back(_label + ".OnDisable"); }
};

// Differs from Recorder only in its execution order; the fields and the logging hooks are
// inherited.
class EarlyRecorder : public Recorder {
public:
    int ExecutionOrder() const override { return -10; }
};

/// A component with bindable methods of every argument kind.
class Lamp : public Component {
public:
    // Records the calls in order with their arguments as text. It is not reflected, so it never
    // appears in a dump.
    std::vector<std::string> _calls;
    EventList _onSwitch;

    void Reflect(Fields& f) override { f("_onSwitch", _onSwitch); }
    void Flash() { _calls.push_back("Flash"); }
    void SetLevel(int level) { _calls.push_back("SetLevel " + std::to_string(level)); }
    // std::to_string writes six decimals for a float, so Dim(0.5f) is recorded as "Dim 0.500000".
    void Dim(float amount) { _calls.push_back("Dim " + std::to_string(amount)); }
    void Say(const std::string& text) { _calls.push_back("Say " + text); }
    /// Takes the component the event carries (a trigger's collider in the game).
    void Greet(Health& who) { _calls.push_back("Greet " + who.GameObject().Name()); }
};

// Has no methods registered under its own type; RegisterTestTypes declares that it inherits from
// Lamp.
class BrightLamp : public Lamp {};

/// Not registered: cloning it must be reported and skipped.
class Unregistered : public Component {};

// Not a component: a plain struct whose Reflect overrides nothing, registered through Config
// instead of Component.
struct TestConfig {
    AssetRef<eng::GameObject> _enemy;
    AssetRef<Shooter> _enemyShooter;
    std::vector<AssetRef<TextAsset>> _chunks;
    Fraction _fraction = Fraction::Neutral;

    void Reflect(Fields& f) {
        f("_enemy", _enemy);
        f("_enemyShooter", _enemyShooter);
        f("_chunks", _chunks);
        f("_fraction", _fraction);
    }
};

// Called from the SetUp of each template test, so registering the same types again in one process
// has to be harmless. Unregistered is left out on purpose, as a test relies on its absence.
inline void RegisterTestTypes() {
    RegisterAssetTypes();
    TypeRegistry::Component<Health>("Health");
    TypeRegistry::Component<Marker>("Marker");
    TypeRegistry::Component<Shooter>("Shooter");
    TypeRegistry::Component<Recorder>("Recorder");
    TypeRegistry::Component<EarlyRecorder>("EarlyRecorder");
    TypeRegistry::Component<Lamp>("Lamp");
    TypeRegistry::Component<BrightLamp>("BrightLamp");
    TypeRegistry::Config<TestConfig>("TestConfig");
    TypeRegistry::Enum<Fraction>(
        "Fraction", {{"Neutral", Fraction::Neutral}, {"Light", Fraction::Light}, {"Dark", Fraction::Dark}});
    TypeRegistry::Method<Health>("Damage", &Health::Damage);
    TypeRegistry::Method<Lamp>("Flash", &Lamp::Flash);
    TypeRegistry::Method<Lamp>("SetLevel", &Lamp::SetLevel);
    TypeRegistry::Method<Lamp>("Dim", &Lamp::Dim);
    TypeRegistry::Method<Lamp>("Say", &Lamp::Say);
    TypeRegistry::Method<Lamp>("Greet", &Lamp::Greet);
    TypeRegistry::Inherits<BrightLamp, Lamp>();
}

inline std::filesystem::path FixturesDir() {
    return std::filesystem::path(PATHSTRIKE_SOURCE_DIR) / "tests/engine/assets/fixtures";
}

/// The layer table of the fixtures.
inline std::optional<int> FixtureLayer(std::string_view name) {
    if (name == "Enemy") return 9;
    return std::nullopt;
}

}  // namespace assets_test
