// Shared fixture of the physics tests: a 20 x 20 ground box on layer "Ground" (top face at y = 0)
// and a wall on layer "Obstacle" across it along x at z = 0, 2 high and 0.5 thick, with a gap
// of 2 around x = 0. Plus a component that records the trigger and collision callbacks it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/TestLayers.h"

namespace eng::test {

constexpr float kStep = 0.02f;  // one engine frame = one physics step at the default fixed step

/// Records every physics callback as "enter:<other object>", "exit:<other object>", "collide:<other>".
/// With a sink, the events also go there (for recorders whose object gets destroyed).
class CallbackRecorder : public Component {
public:
    explicit CallbackRecorder(std::vector<std::string>* sink = nullptr) : _sink(sink) {}
    void OnTriggerEnter(Collider& other) override { Record("enter:" + other.GameObject().Name()); }
    void OnTriggerExit(Collider& other) override { Record("exit:" + other.GameObject().Name()); }
    void OnCollisionEnter(const Collision& collision) override {
        Record("collide:" + collision.gameObject->Name());
        collisions.push_back(collision);
    }
    std::vector<std::string> events;
    std::vector<Collision> collisions;

private:
    void Record(const std::string& event) {
        events.push_back(event);
        if (_sink) _sink->push_back(event);
    }
    std::vector<std::string>* _sink;
};

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        TestLayers::Install();
        ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, test::TestLayers::Ground);
        wallLeft = Box("WallLeft", {-5.5f, 1, 0}, {9, 2, 0.5f}, test::TestLayers::Obstacle);
        wallRight = Box("WallRight", {5.5f, 1, 0}, {9, 2, 0.5f}, test::TestLayers::Obstacle);
    }

    /// A static box collider object.
    GameObject* Box(const std::string& name, Vector3 position, Vector3 size,
                    int layer = PhysicsLayers::Default, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetLayer(layer);
        go->Transform().SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    /// A box with a Rigidbody (dynamic unless kinematic).
    GameObject* BodyBox(const std::string& name, Vector3 position, Vector3 size, bool kinematic = false,
                        float mass = 1) {
        GameObject* go = Box(name, position, size);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(kinematic);
        body->SetMass(mass);
        return go;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.StepFrame(kStep);
    }

    PhysicsWorld& World() { return engine.GetSystem<PhysicsWorld>(); }

    Engine engine;
    GameObject* ground = nullptr;
    GameObject* wallLeft = nullptr;
    GameObject* wallRight = nullptr;
};

}  // namespace eng::test
