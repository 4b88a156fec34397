#pragma once

#include "engine/Math.h"

#include <cstddef>
#include <string_view>

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent. An object of a UI
// canvas has a rectangle transform as well (IsRect): its local position then follows from its
// anchors, pivot and anchored position inside the parent's rectangle.
//
// What follows from the hierarchy (the object-to-world map, world rotation and scale, the
// rectangle's size) is kept and worked out again only after a change: every setter marks the
// transform and everything under it as changed, and a getter brings what it reads up to date from
// the top down. A changed transform has only changed transforms under it, so marking stops early.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform* parent() const;
    void SetParent(Transform* parent, bool keepWorldPosition = true);
    std::size_t childCount() const;
    Transform& GetChild(std::size_t index) const;
    // A descendant by relative path ("Panel/Title"), or null.
    Transform* Find(std::string_view path) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();

    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // Product of the scales up the hierarchy (exact without rotated, non-uniformly scaled parents).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());
    void Translate(Vector3 worldOffset) { SetPosition(position() + worldOffset); }

    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const;
    // The map from this object's space to the world.
    const Matrix4x4& localToWorldMatrix() const;
    // Bumped whenever this transform or one above it changes (a renderer's cache can compare it).
    unsigned version() const;

    // Rectangle transform (UI). Setting any of these makes the transform a rectangle one.
    bool IsRect() const { return isRect_; }
    void MakeRect();
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot);
    void SetAnchoredPosition(Vector2 p);
    void SetSizeDelta(Vector2 size);
    // Edges of the rectangle relative to its anchors (lower left and upper right).
    Vector2 offsetMin() const {
        return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
    }
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);
    // Size of the rectangle: size delta plus the anchors' share of the parent's rectangle.
    Vector2 rectSize() const;
    // The rectangle in local space: lower-left corner relative to the pivot, and size.
    Vector2 rectMin() const;

private:
    friend class GameObject;
    friend class Engine;
    void CopyFrom(const Transform& other);
    Vector2 AnchorReference() const;
    // Marks this transform and its subtree as changed.
    void Changed();
    // Brings the kept values up to date (the parent's first).
    const Transform& Fresh() const;

    // What follows from the hierarchy, valid while fresh_.
    struct Derived {
        Matrix4x4 localToWorld;
        Quaternion rotation;
        Vector3 lossyScale{1, 1, 1};
        Vector3 localPosition; // with the anchors applied
        Vector2 rectSize;
        unsigned version = 0;
    };

    GameObject* gameObject_;
    mutable Derived derived_;
    mutable bool fresh_ = false;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    bool isRect_ = false;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
};

} // namespace engine
