// Position, rotation and scale of a game object relative to its parent, and
// its place in the hierarchy. World values are derived from the parent chain
// and cached. HasChanged is set by any write, also through a parent, and
// cleared by whoever watches it (physics, rendering). A TransformListener hears each such
// write as it happens.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class GameObject;
class TransformListener;

class Transform final : public Object {
public:
    eng::GameObject& GameObject() const { return *_gameObject; }

    // Hierarchy
    Transform* Parent() const { return _parent; }
    /// Moves this object under a new parent (nullptr: a root of its scene).
    /// keepWorld keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool keepWorld = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    // Local values
    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& r);
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // World values
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(const Vector3& forward) { SetRotation(Quaternion::LookRotation(forward)); }
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::Up());

    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }
    void Rotate(const Vector3& eulerDegrees) {
        SetLocalRotation(_localRotation * Quaternion::Euler(eulerDegrees));
    }

    bool HasChanged() const { return _hasChanged; }
    void SetHasChanged(bool changed);

    ~Transform() override;

private:
    friend class GameObject;
    friend class Scene;
    friend class TransformListener;
    explicit Transform(eng::GameObject& owner) : _gameObject(&owner) {}
    void MarkDirty();
    /// This transform or one below it was read, cleared or attached since the last MarkDirty that
    /// reached it: the next write must walk its whole subtree again.
    void ClearSubtreeMarks() const;

    eng::GameObject* _gameObject;
    Transform* _parent = nullptr;
    Vector3 _localPosition = Vector3::Zero();
    Quaternion _localRotation = Quaternion::Identity();
    Vector3 _localScale = Vector3::One();
    mutable Matrix4x4 _localToWorld = Matrix4x4::Identity();
    mutable Quaternion _worldRotation = Quaternion::Identity();
    mutable Vector3 _lossyScale = Vector3::One();
    mutable bool _worldDirty = true;
    // The world rotation and scale are cached apart from the matrix: bones, colliders and aims
    // read them every frame, and each read used to walk (and renormalise) up to the root.
    mutable bool _rotationDirty = true;
    mutable bool _scaleDirty = true;
    bool _hasChanged = true;
    // Every transform below (and this one) is world-dirty and changed, and every listener there
    // has heard the write and not yet been served: a further write here has nothing to tell
    // anyone. Bone after bone of a pose written top-down then costs one visit each.
    mutable bool _subtreeMarked = false;
    TransformListener* _listeners = nullptr;  ///< Head of the listeners' own links.
};

}  // namespace eng
