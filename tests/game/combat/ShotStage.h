// The stage of a combat screenshot: a main camera, a sun and a lit ground plane,
// in the game scene's sky and light. Returns the camera.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace game::test {

/// groundSize: the plane's extent (x, -, z) in metres.
inline eng::Camera* BuildShotStage(const eng::Vector3& eye, const eng::Quaternion& look,
                                   const eng::Vector3& groundSize, const eng::Color& groundColour) {
    eng::GameObject* camera = eng::GameObject::Create("Main Camera");
    camera->Transform().SetPositionAndRotation(eye, look);
    auto* cam = camera->AddComponent<eng::Camera>();
    cam->SetFieldOfView(50);
    cam->SetBackgroundColor({0.55f, 0.72f, 0.86f, 1});
    eng::GameObject* light = eng::GameObject::Create("Light");
    light->Transform().SetEulerAngles({50, -30, 0});
    light->AddComponent<eng::Light>();
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    eng::MeshDescription plane;
    plane.shape = "plane";
    plane.size = groundSize;
    ground->AddComponent<eng::MeshFilter>()->SetDescription(plane);
    auto material = std::make_shared<eng::Material>("lit");
    material->SetColor(groundColour);
    ground->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
    return cam;
}

}  // namespace game::test
