/*
 * Builds a small playable session in code and takes it down again. Types, assets and preferences
 * come first, then the objects the session leans on, the camera, the ground with its navigation
 * mesh, and the player template. The session joins the scene after these, and one frame brings it
 * to MainMenu with a soldier. A hand-made chunk then replaces the session's own and the state
 * moves to Draw, where the tests begin. The stroke helpers turn world points into screen pixels
 * through the same camera, so that drags pass through the real drawing input.
 */
#include "tests/game/input/DrawFixture.h"

#include "engine/audio/SoundSynth.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "game/camera/CameraController.h"
#include "game/core/GameLayers.h"
#include "game/core/GameModel.h"
#include "game/core/Pool.h"
#include "game/services/VibrationsManager.h"
#include "game/world/FinishPoint.h"

namespace game::testing {
namespace {

// Makes a box whose position is its centre, so the top lies half the height above it: the plates
// at y = -0.5 with height 1 have their surface at y = 0, the height at which the strokes are
// drawn.
eng::GameObject* Plate(const char* name, int layer, eng::Vector3 position, eng::Vector3 size) {
    eng::GameObject* object = eng::GameObject::Create(name);
    object->SetLayer(layer);
    object->Transform().SetPosition(position);
    object->AddComponent<eng::BoxCollider>()->SetSize(size);
    return object;
}

}  // namespace

// A failed ASSERT returns from SetUp on the spot and leaves the later members null; GoogleTest
// then skips the test body but still runs TearDown.
void DrawFixture::SetUp() {
    RegisterTypesForTests();
    assets.SetRoot(PATHSTRIKE_ASSETS_DIR);
    eng::RegisterSoundKind(assets);  // weapons carry their shot sounds
    // The player template below gives its layer by name, so the names must be known before it is
    // built.
    UsePhysicsLayerNames(assets);
    auto recording = std::make_unique<eng::RecordingHaptics>();
    // The raw pointer is taken before the move because Services owns the recorder from then on; it
    // must not be used after Services shuts down in TearDown.
    haptics = recording.get();
    eng::Services::SetHaptics(std::move(recording));

    // Suite and test name go into the file name, so tests that run side by side in separate
    // processes do not share a database.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("pathstrike_draw_") + info->test_suite_name() + "_" + info->name() + ".db";
    for (char& c : name) {
        if (c == '/') c = '_';  // parameterised test names
    }
    _prefsPath = std::filesystem::temp_directory_path() / name;
    // A run that was aborted before TearDown may have left its database behind, and its saved
    // values would leak into this test.
    RemovePrefs();
    eng::Prefs::Open(_prefsPath);

    eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
    eng::GameObject::Create("Vibrations")->AddComponent<VibrationsManager>();
    eng::GameObject::Create("Pool")->AddComponent<Pool>();

    // The drawing input asks the camera controller for the camera, as in the game scene.
    cameraTemplate = BuildDetached(assets, {{"name", "GameCamera"},
                                            {"position", {0, 30, 0}},
                                            {"rotation", {90, 0, 0}},
                                            {"components",
                                             {{{"type", "Camera"},
                                               {"orthographic", true},
                                               {"orthographicSize", 14},
                                               {"nearClipPlane", 0.3},
                                               {"farClipPlane", 100},
                                               {"main", true}},
                                              {{"type", "GameCamera"}, {"_camera", "ref:#Camera"}}}}});
    ASSERT_NE(cameraTemplate, nullptr);
    // The controller is built outside the scene so that its template field is set before it joins;
    // the setter reaches that field by name through Reflect.
    auto controllerHolder = eng::GameObject::CreateDetached("CameraController");
    auto* controller = controllerHolder->AddComponent<CameraController>();
    FieldSetter<eng::AssetRef<eng::GameObject>> setCamera(
        "_gameCameraTemplate", eng::AssetRef<eng::GameObject>("templates/camera/Test", cameraTemplate.get()));
    controller->Reflect(setCamera);
    engine.ActiveScene().AddRoot(std::move(controllerHolder));
    camera = controller->GetCamera();
    ASSERT_NE(camera, nullptr);

    Plate("Ground", GameLayers::Ground, {0, -0.5f, -3}, {14, 1, 20});
    // The island starts at 10.75 - 2.25 = 8.5 and the ground ends at -3 + 10 = 7, which leaves a
    // gap of 1.5 m between the two.
    Plate("Island", GameLayers::Ground, {0, -0.5f, 10.75f}, {14, 1, 4.5f});
    eng::GameObject* wall = Plate("Wall", GameLayers::Obstacle, {-4, 1, 0}, {6, 2, 1});
    auto* obstacle = wall->AddComponent<eng::NavMeshObstacle>();
    obstacle->SetShape(eng::NavMeshObstacleShape::Box);
    // The obstacle has a size of its own, apart from the collider's; keep the two equal, or the
    // hole in the mesh no longer matches the wall.
    obstacle->SetSize({6, 2, 1});
    auto* builder = eng::GameObject::Create("NavMesh")->AddComponent<eng::NavMeshBuilder>();
    builder->SetSize({40, 20, 40});
    builder->SetWalkableLayers(eng::LayerMask::FromLayer(GameLayers::Ground));
    // The plates and the wall must be in place by now, because the mesh is built from what the
    // scene holds at this call.
    builder->BuildNow();

    playerTemplate = BuildDetached(
        assets, {{"name", "Player"},
                 {"layer", "Player"},
                 {"components",
                  {{{"type", "ActorStats"}, {"_healthPoints", 100}, {"_movementSpeed", 5.0}},
                   {{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
                   {{"type", "Rigidbody"}, {"isKinematic", true}},
                   {{"type", "NavMeshAgent"}, {"radius", 0.35}},
                   {{"type", "Player"},
                    {"_rotationEnabled", true},
                    {"_mainCollider", "ref:#CapsuleCollider"},
                    {"_navMeshAgent", "ref:#NavMeshAgent"},
                    {"_actorStats", "ref:#ActorStats"}}}}});
    ASSERT_NE(playerTemplate, nullptr);
    // The reference is made from a raw pointer, so the fixture keeps the template itself in
    // playerTemplate.
    config.PlayerTemplate = eng::AssetRef<eng::GameObject>("templates/player/Player", playerTemplate.get());

    auto holder = eng::GameObject::CreateDetached("GameManager");
    manager = holder->AddComponent<GameManager>();
    FieldSetter<eng::AssetRef<GameManagerConfig>> setConfig(
        "Config", eng::AssetRef<GameManagerConfig>("test", &config));
    manager->Reflect(setConfig);
    engine.ActiveScene().AddRoot(std::move(holder));
    manager->GameState()
        .SubscribeChanges([this](const GameStates& s) { states.push_back(s); })
        .AddTo(_subscriptions);
    // As in the game scene, the session exists before the parts that subscribe to it.
    input = eng::GameObject::Create("Input")->AddComponent<InputManager>();
    draw = eng::GameObject::Create("UI")->AddComponent<SplineDrawInput>();

    engine.StepFrame(1.0f / 60.0f);  // the session enters MainMenu and rents the soldier
    ASSERT_EQ(manager->GameState().Value(), GameStates::MainMenu);
    ASSERT_NE(CurrentPlayer(), nullptr);

    // The session's own chunk goes first, so that the tests run on the flat field with known start
    // and finish points.
    manager->CleanupCurrentChunk();
    eng::GameObject* chunkObject = eng::GameObject::Create("Chunk_Fixture");
    chunk = chunkObject->AddComponent<Chunk>();
    chunk->SetStartPosition(StartPos());
    eng::GameObject* finishObject = eng::GameObject::Create("Finish", &chunkObject->Transform());
    finishObject->Transform().SetPosition(FinishPos());
    finishObject->AddComponent<eng::BoxCollider>()->SetIsTrigger(true);
    chunk->RegisterLevelObject(*finishObject->AddComponent<FinishPoint>());
    manager->SetCurrentChunk(chunk);
    // Needs the new chunk to be current already, since the soldier is placed at that chunk's
    // start.
    manager->MovePlayerToChunkStartPos();
    manager->SetGameState(GameStates::Draw);
    // Drops the states recorded during set-up, so a test sees just the changes it causes itself.
    states.clear();
}

// The order matters: the subscription goes first so that nothing is recorded while the scene comes
// down, the objects go before the services they may use, and the database is closed before its
// files are deleted.
void DrawFixture::TearDown() {
    _subscriptions.Clear();
    engine.ActiveScene().DestroyAll();
    eng::Services::Shutdown();
    eng::Prefs::Close();
    RemovePrefs();
}

// SQLite may keep -wal and -shm files beside the database. Removing a file that does not exist is
// not an error, so this also works before the first Open.
void DrawFixture::RemovePrefs() {
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(_prefsPath.string() + suffix);
}

eng::Vector2 DrawFixture::Screen(const eng::Vector3& world) const {
    const eng::Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// The closing move lands exactly on z whatever the stride: from -10 to -4 with a stride of 4 the
// moves go to -6 and then -4. The stride must be positive, or the loop does not advance.
void DrawFixture::DragAlongToZ(float z, float stride) {
    Begin(StartPos());
    for (float at = StartPos().z + stride; at < z; at += stride)
        Drag({StartPos().x, 0, at});
    Drag({StartPos().x, 0, z});
}

}  // namespace game::testing
