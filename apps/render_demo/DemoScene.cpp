/*
 * Builds a fixed scene in code: the camera and light first, then the shapes, path, trail and
 * sparks, and the UI last. Small helpers make a coloured mesh object or an anchored UI rectangle,
 * and the builder adds what is special to each. Objects that callers need later are handed out
 * through DemoScene as plain pointers, which hold only while the engine's scene keeps those
 * objects. SceneLit reads the scene's light back to work out the colour a lit surface should show.
 */
#include "apps/render_demo/DemoScene.h"

#include <cmath>

#include "engine/ui/UiOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace demo {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

/// Circles its object around a centre on game time (the trail's reason to exist).
class Orbit final : public eng::Component {
public:
    Vector3 center;
    float radius = 1;
    float speed = 3;  ///< Radians per second.

    void Update() override {
        // Scaling by the frame's time makes the speed independent of the frame rate: at 3 radians
        // per second a full circle takes about 2.1 s.
        _angle += speed * eng::Time::DeltaTime();
        Transform().SetPosition(center + Vector3(std::cos(_angle), 0, std::sin(_angle)) * radius);
    }

private:
    float _angle = 0;
};

// Each call makes a material of its own, so colouring one shape leaves the others alone. The
// position is the shape's centre: a crate 1.2 high stands on the ground at y = 0.6. The renderer
// is returned so that the caller can go on to turn the object or hang children on it.
eng::MeshRenderer* Shape(const char* name, const char* mesh, Vector3 size, Vector3 position,
                         const Color& color, const char* shader = "lit") {
    GameObject* go = GameObject::Create(name);
    go->Transform().SetPosition(position);
    eng::MeshDescription d;
    d.shape = mesh;
    d.size = size;
    go->AddComponent<eng::MeshFilter>()->SetDescription(d);
    auto* renderer = go->AddComponent<eng::MeshRenderer>();
    auto material = std::make_shared<eng::Material>(shader);
    material->SetName(name);
    material->SetColor(color);
    renderer->SetSharedMaterial(material);
    return renderer;
}

// Both anchors are the same point of the parent, so the rectangle keeps the given size instead of
// stretching with the parent. The position counts from that point: the title's anchor {0.5, 1}
// with {0, -85} lies 85 units below the middle of the panel's top edge.
eng::RectTransform& Rect(GameObject* parent, const char* name, Vector2 anchor, Vector2 position,
                         Vector2 size) {
    GameObject* go = GameObject::Create(name, &parent->Transform());
    eng::RectTransform& rect = eng::RectTransform::Of(*go);
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

eng::RectTransform& Label(GameObject* parent, const char* name, const char* text, int size, Vector2 anchor,
                          Vector2 position, Vector2 box) {
    eng::RectTransform& rect = Rect(parent, name, anchor, position, box);
    auto& label = *rect.GameObject().AddComponent<eng::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(eng::TextAnchor::MiddleCenter);
    label.SetColor(Color::White());
    return rect;
}

// Nests the button's label in the button and the button in the panel, so moving the panel carries
// everything along. At 540 x 960 the 860 x 400 panel covers 430 x 200 pixels.
void BuildUi(DemoScene& scene) {
    // Canvas units follow the 1080 x 1920 reference: at 540 x 960 one unit is half a pixel.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::CanvasScaler>();

    eng::RectTransform& panel = Rect(canvas, "Panel", {0.5f, 0}, {0, 250}, {860, 400});
    auto& panelImage = *panel.GameObject().AddComponent<eng::Image>();
    panelImage.SetShape(eng::ImageShape::RoundedRectangle);
    panelImage.SetCornerRadius(36);
    panelImage.SetColor(DemoScene::kPanel);
    scene.panel = &panel;

    scene.title = &Label(&panel.GameObject(), "Title", "Pathstrike", 84, {0.5f, 1}, {0, -85}, {760, 110});

    eng::RectTransform& button = Rect(&panel.GameObject(), "PlayButton", {0.5f, 0}, {0, 110}, {420, 130});
    auto& buttonImage = *button.GameObject().AddComponent<eng::Image>();
    buttonImage.SetShape(eng::ImageShape::RoundedRectangle);
    buttonImage.SetCornerRadius(30);
    buttonImage.SetColor(DemoScene::kButton);
    button.GameObject().AddComponent<eng::Button>()->SetTargetGraphic(&buttonImage);
    // The box is as large as the button, so the centred text lands in the button's middle.
    Label(&button.GameObject(), "Label", "PLAY", 60, {0.5f, 0.5f}, {0, 0}, {420, 130});
    scene.button = &button;
}

}  // namespace

DemoScene BuildDemoScene(eng::Engine& engine) {
    DemoScene scene;
    eng::RenderSystem& render = engine.GetSystem<eng::RenderSystem>();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->Transform().SetPosition({0, 6, -10});
    // A positive x angle tilts the view down. From 6 units up, 22 degrees meets the ground about
    // 14.9 units ahead, near z = 4.9, in the midst of the shapes.
    cameraObject->Transform().SetEulerAngles({22, 0, 0});
    scene.camera = cameraObject->AddComponent<eng::Camera>();
    scene.camera->SetMain(true);
    scene.camera->SetFieldOfView(60);
    scene.camera->SetClipPlanes(0.3f, 300);
    scene.camera->SetBackgroundColor(DemoScene::kSky);

    GameObject* sun = GameObject::Create("Sun");
    sun->Transform().SetEulerAngles({50, -30, 0});
    scene.light = sun->AddComponent<eng::Light>();
    // SceneLit reads this value from the light, so a change here reaches the expected colours as
    // well.
    scene.light->SetAmbient({0.45f, 0.47f, 0.55f, 1});

    Shape("Ground", "plane", {240, 1, 240}, {0, 0, 0}, DemoScene::kGround);
    // The centre is stored first and then used to place the crate, so the pixel checks and the
    // object share one value. The ball and the beacon do the same.
    scene.boxCenter = {-2.2f, 0.6f, 1};
    Shape("Crate", "box", {1.2f, 1.2f, 1.2f}, scene.boxCenter, DemoScene::kBox)
        ->Transform()
        .SetEulerAngles({0, 20, 0});
    scene.sphereCenter = {0.3f, 0.8f, 3.5f};
    Shape("Ball", "sphere", {1.6f, 1.6f, 1.6f}, scene.sphereCenter, DemoScene::kSphere);
    Shape("Barrel", "cylinder", {0.8f, 1.2f, 0.8f}, {3.2f, 0.6f, 4.5f}, {0.55f, 0.40f, 0.25f, 1});
    Shape("Cone", "cone", {1, 1.4f, 1}, {-3.5f, 0.7f, 6}, {0.95f, 0.85f, 0.20f, 1});
    scene.beaconCenter = {2.4f, 1.8f, 0.5f};
    Shape("Beacon", "sphere", {0.7f, 0.7f, 0.7f}, scene.beaconCenter, DemoScene::kBeacon, "unlit");

    // The soldier: a capsule with a soft shadow, walking a dashed path.
    eng::MeshRenderer* soldier =
        Shape("Soldier", "capsule", {0.7f, 1.8f, 0.7f}, {0.9f, 0.9f, -2.2f}, {0.30f, 0.45f, 0.30f, 1});
    GameObject* feet = GameObject::Create("Feet", &soldier->Transform());
    // Half the capsule's height of 1.8 below its centre, which puts the shadow's object at ground
    // level, y = 0.
    feet->Transform().SetLocalPosition({0, -0.9f, 0});
    feet->AddComponent<eng::BlobShadow>()->SetRadius(0.6f);

    GameObject* pathObject = GameObject::Create("Path");
    pathObject->Transform().SetEulerAngles({90, 0, 0});  // the ribbon lies on the ground
    scene.path = pathObject->AddComponent<eng::LineRenderer>();
    scene.path->SetAlignment(eng::LineAlignment::TransformZ);
    scene.path->SetTextureMode(eng::LineTextureMode::Tile);
    scene.path->SetWidth(0.35f, 0.35f);
    scene.path->SetStartColor(Color::Yellow());
    scene.path->SetEndColor(Color::Red());
    // The points lie 0.05 above the ground plane; at the same height the two surfaces would fight
    // over the depth test and flicker.
    scene.path->SetPositions(
        {{0.9f, 0.05f, -1.6f}, {0.2f, 0.05f, 0.5f}, {1.2f, 0.05f, 2}, {1.6f, 0.05f, 6}, {0.2f, 0.05f, 9}});
    eng::Material* dashes = scene.path->Material();
    dashes->SetTextureName("_MainTex", "dashes");
    dashes->SetTextureScale("_MainTex", {1.5f, 1});
    // Needs the positions set above, since it uses the path's length. Scale and offset together
    // give 1.5 * s - 1.5 * length at distance s, which is 0 at the far end, so the dashes are
    // counted from there and not from the soldier. These points make about 11.35 units, hence an
    // offset near -17.
    dashes->SetTextureOffset("_MainTex", {-1.5f * scene.path->Length(), 0});

    // A circling marker leaving a trail.
    GameObject* marker = GameObject::Create("Marker");
    auto* orbit = marker->AddComponent<Orbit>();
    orbit->center = {-1.2f, 2.6f, 5};
    orbit->radius = 1.1f;
    // This is where Orbit puts the marker at angle 0, so the trail added next does not begin with
    // a streak from the origin.
    marker->Transform().SetPosition(orbit->center + Vector3(orbit->radius, 0, 0));
    scene.trail = marker->AddComponent<eng::TrailRenderer>();
    // In 0.6 s the marker turns 0.6 * 3 = 1.8 radians, so the trail spans a little over a quarter
    // of the circle and never closes into a ring.
    scene.trail->SetTime(0.6f);
    scene.trail->SetWidth(0.25f, 0);
    scene.trail->SetColors({1, 1, 1, 0.9f}, {1, 0.5f, 0.2f, 0});
    auto* glow = marker->AddComponent<eng::SpriteRenderer>();
    glow->SetSize({0.6f, 0.6f});
    glow->SetTint({1, 0.9f, 0.5f, 1});
    glow->SetSharedMaterial(
        render.SharedInlineMaterial({"unlit", eng::BlendMode::Additive, Color::White(), "softDisc"}));

    GameObject* fountain = GameObject::Create("Sparks");
    fountain->Transform().SetPosition({3.5f, 0.2f, 8});
    fountain->Transform().SetEulerAngles({-90, 0, 0});  // the cone opens upwards
    // Inactive while it is being set up, so the particle system starts with the finished settings
    // and not with its defaults; it is switched on again below.
    fountain->SetActive(false);
    scene.sparks = fountain->AddComponent<eng::ParticleSystem>();
    eng::ParticleSettings& s = scene.sparks->Settings();
    s.looping = true;
    s.duration = 2;
    // With the burst of 15 at the start, a 2 s cycle emits 2 * 40 + 15 = 95 sparks.
    s.rateOverTime = 40;
    s.bursts = {{0, 15}};
    s.startLifetime = {0.8f, 1.4f};
    s.startSpeed = {3, 5};
    s.startSize = {0.15f, 0.3f};
    s.gravityModifier = 0.6f;
    s.shapeAngle = 20;
    // A fixed seed repeats the same random choices, which runs stepped at a fixed rate need to
    // give the same pictures.
    s.seed = 7;
    s.startColor = {1, 0.75f, 0.3f, 1};
    s.colorOverLifetime = eng::Gradient({{Color::White(), 0}, {Color::Red(), 1}}, {{1, 0}, {0, 1}});
    fountain->SetActive(true);

    BuildUi(scene);
    // The subscription travels inside the returned scene, so a caller that drops the scene also
    // loses the UI drawing.
    scene.uiOverlay = eng::ConnectUiOverlay(render, engine.GetSystem<eng::UiSystem>());
    return scene;
}

// The light's direction is the way its rays travel, while the shading wants the way towards the
// light, hence the minus sign. For the ground's normal {0, 1, 0} and a sun pitched at 50 degrees,
// the cosine between the two is sin 50°, about 0.77.
eng::Color SceneLit(const DemoScene& scene, const eng::Color& albedo, eng::Vector3 normal) {
    return eng::Shaders::LitShade(albedo, normal, -scene.light->Direction(),
                                  scene.light->LightColor() * scene.light->Intensity(),
                                  scene.light->Ambient());
}

}  // namespace demo
