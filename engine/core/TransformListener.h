// Hears the writes to one transform's pose, also a write through a parent and a change of
// parent, at the moment they happen: a cache built from many transforms (the physics world) keeps
// a list of what moved instead of comparing every entry before each use. A listener hears the
// first write after it was served (ExpectNextWrite) or the pose was read; writes after that one
// have nothing new to tell until then. The links live in the listener and the transform, so
// attaching and detaching never allocate; a transform that goes first detaches whatever still
// listens to it.
#pragma once

namespace eng {

class Transform;

class TransformListener {
public:
    TransformListener() = default;
    TransformListener(const TransformListener&) = delete;
    TransformListener& operator=(const TransformListener&) = delete;

    /// Called inside the write, before anything else reads the new pose. It may note what moved,
    /// but must not write a transform or attach or detach a listener.
    virtual void TransformChanged() = 0;

    /// The transform listened to, or nullptr.
    Transform* Watched() const { return _watched; }
    /// Listens to transform from now on (and to no other).
    void Watch(Transform& transform);
    /// Stops listening; nothing when not listening.
    void Detach();
    /// The owner has dealt with what it heard: the next write must reach it again, even when
    /// nothing has read the pose since (a write to a subtree that was written and not read since
    /// tells nobody).
    void ExpectNextWrite() const;

protected:
    ~TransformListener() { Detach(); }

private:
    friend class Transform;
    Transform* _watched = nullptr;
    TransformListener* _previous = nullptr;
    TransformListener* _next = nullptr;
};

}  // namespace eng
