/*
 * Stores a local pose and derives the world matrix, rotation and scale from the parent chain on
 * demand. A write stores local values and calls MarkDirty, which flags the three caches, tells the
 * listeners and goes down through the children; a later read recomputes what it needs, parents
 * first. A marked transform has had its whole subtree flagged, so repeated writes stop at once;
 * reading, clearing HasChanged or attaching something must lift that mark or the next write would
 * go unheard. World setters convert to local values through the parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TransformListener.h"

namespace eng {

Transform::~Transform() {
    // Detach unlinks the head and moves _listeners to the next one, so the loop ends with no
    // listener pointing at this transform.
    while (_listeners)
        _listeners->Detach();
}

// Pose writes do not advance the ChangeEpoch: whoever caches poses listens to the transforms it
// reads, so one moved enemy does not make every cache look at every collider again.
void Transform::MarkDirty() {
    if (_subtreeMarked) return;
    _hasChanged = true;
    _worldDirty = true;
    _rotationDirty = true;
    _scaleDirty = true;
    for (TransformListener* listener = _listeners; listener; listener = listener->_next)
        listener->TransformChanged();
    for (const auto& child : _gameObject->_children)
        child->_transform.MarkDirty();
    // Set only after the children are done, since the mark vouches for all of them.
    _subtreeMarked = true;
}

void Transform::ClearSubtreeMarks() const {
    // A marked transform has only marked ones below it, so the first unmarked ancestor has only
    // unmarked ones above it.
    for (const Transform* t = this; t && t->_subtreeMarked; t = t->_parent)
        t->_subtreeMarked = false;
}

void Transform::SetHasChanged(bool changed) {
    _hasChanged = changed;
    // With the mark left on, the next MarkDirty would return early and _hasChanged would stay
    // false.
    if (!changed) ClearSubtreeMarks();
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& r) {
    _localRotation = r.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (_worldDirty) {
        const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        // The parent's call clears the marks above (a clean parent has none above it).
        _localToWorld = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _worldDirty = false;
        _subtreeMarked = false;
    }
    return _localToWorld;
}

Vector3 Transform::Position() const {
    return LocalToWorldMatrix().GetPosition();
}

Quaternion Transform::Rotation() const {
    if (_rotationDirty) {
        // The parent's call refreshes (and unmarks) every dirty one above.
        _worldRotation = _parent ? (_parent->Rotation() * _localRotation).Normalized() : _localRotation;
        _rotationDirty = false;
        _subtreeMarked = false;  // no longer all dirty here: the next write must come down again
    }
    return _worldRotation;
}

Vector3 Transform::LossyScale() const {
    if (_scaleDirty) {
        // Multiplied along the chain without regard to rotation: 2 on the parent and 3 here give
        // 6.
        _lossyScale = _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
        _scaleDirty = false;
        _subtreeMarked = false;  // as Rotation()
    }
    return _lossyScale;
}

void Transform::SetPosition(const Vector3& p) {
    // Inverts the parent's full matrix, so scale counts too: under an unrotated parent at x = 10
    // with scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& r) {
    // World rotation is parent times local, so the parent's inverse goes on the left: a parent yaw
    // of 90 and a wanted yaw of 120 leave a local yaw of 30.
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    if (_parent) {
        _localPosition = _parent->InverseTransformPoint(p);
        _localRotation = (Quaternion::Inverse(_parent->Rotation()) * r).Normalized();
    } else {
        _localPosition = p;
        _localRotation = r.Normalized();
    }
    MarkDirty();
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    const Vector3 forward = worldPoint - Position();
    // Closer than about 0.00001 units there is no usable direction, so the rotation stays as it
    // is.
    if (forward.SqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(forward, up));
}

int Transform::ChildCount() const {
    return static_cast<int>(_gameObject->_children.size());
}

Transform& Transform::GetChild(int index) const {
    // at() throws std::out_of_range for a bad index, a negative one included.
    return _gameObject->_children.at(index)->_transform;
}

int Transform::SiblingIndex() const {
    if (_parent) {
        const auto& siblings = _parent->_gameObject->_children;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() == _gameObject) return static_cast<int>(i);
        }
    } else if (Scene* scene = _gameObject->_scene) {
        const auto& roots = scene->Roots();
        for (size_t i = 0; i < roots.size(); ++i) {
            if (roots[i].get() == _gameObject) return static_cast<int>(i);
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_gameObject->_children;
    const int current = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (index == current) return;
    auto owned = std::move(siblings[current]);
    // index is the final position: moving A in A B C D to 2 leaves B C D after the erase and gives
    // B C A D.
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, std::move(owned));
    if (Scene* scene = _gameObject->GetScene()) scene->InvalidateHookOrder();
}

// Takes the first live match at each level and never backtracks, so with two children named Arm
// only the first is searched for 'Arm/Hand'. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->_gameObject->_children) {
            if (!child->IsDestroyed() && child->Name() == name) {
                next = &child->_transform;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent || IsDestroyed()) return;
    // IsChildOf counts the transform itself, so this refuses self-parenting as well as a longer
    // cycle.
    if (parent && parent->IsChildOf(*this)) {
        Fail("SetParent", "'" + _gameObject->Name() + "' cannot become a child of its own descendant",
             "its parent is unchanged");
        return;
    }
    if (parent && parent->IsDestroyed()) return;
    // Read before detaching, while the old parent chain still applies. Even when keepWorld is
    // false the reads matter: they lift this transform's mark, so MarkDirty below does its work.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    Scene* oldScene = _gameObject->GetScene();
    if (!parent && !_parent) return;  // already a root (scene root or detached)
    Scene* rootScene = oldScene;
    if (!parent && !rootScene && Engine::Current()) rootScene = &Engine::Current()->ActiveScene();
    if (!parent && !rootScene) {
        Fail("SetParent", "no scene to take '" + _gameObject->Name() + "' as a root",
             "its parent is unchanged");
        return;
    }
    std::unique_ptr<eng::GameObject> self = _gameObject->Detach();
    if (!self) return;
    if (oldScene) oldScene->InvalidateHookOrder();

    if (parent) {
        _parent = parent;
        parent->ClearSubtreeMarks();  // a new child is not marked
        parent->_gameObject->_children.push_back(std::move(self));
    } else {
        _gameObject->_scene = rootScene;
        rootScene->_roots.push_back(std::move(self));
    }
    if (keepWorld) {
        if (_parent) {
            _localPosition = _parent->InverseTransformPoint(worldPosition);
            _localRotation = (Quaternion::Inverse(_parent->Rotation()) * worldRotation).Normalized();
            const Vector3 parentScale = _parent->LossyScale();
            // World scale 6 under a parent scale of 2 gives local 3; a parent axis of 0 gives 0
            // instead of a division by zero.
            auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.f; };
            _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                           safeDiv(worldScale.z, parentScale.z)};
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    MarkDirty();
    if (Scene* scene = _gameObject->GetScene()) scene->InvalidateHookOrder();
    // Comes last, once the object has its new place and pose, because activation can run hooks
    // that read them.
    _gameObject->RefreshActivation();
}

}  // namespace eng
