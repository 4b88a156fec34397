#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = gameObject_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPosition) {
    gameObject_->Reparent(newParent ? &newParent->gameObject() : nullptr, keepWorldPosition);
}

std::size_t Transform::childCount() const {
    return gameObject_->childCount();
}
Transform& Transform::GetChild(std::size_t index) const {
    return gameObject_->child(index).transform();
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = gameObject_->Find(path);
    return found ? &found->transform() : nullptr;
}

std::size_t Transform::GetSiblingIndex() const {
    return gameObject_->SiblingIndex();
}
void Transform::SetSiblingIndex(std::size_t index) {
    gameObject_->MoveToSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    gameObject_->MoveToSiblingIndex(SIZE_MAX);
}

Vector2 Transform::AnchorReference() const {
    // Where the anchors put the pivot, in the parent's local space.
    const Transform* p = parent();
    if (!p || !p->isRect_) {
        return {};
    }
    Vector2 size = p->rectSize();
    Vector2 parentMin = p->rectMin();
    Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                   anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {parentMin.x + size.x * anchor.x, parentMin.y + size.y * anchor.y};
}

Vector3 Transform::localPosition() const {
    if (!isRect_) {
        return localPosition_;
    }
    Vector2 ref = AnchorReference();
    return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z};
}

void Transform::SetLocalPosition(Vector3 p) {
    if (!isRect_) {
        localPosition_ = p;
        return;
    }
    Vector2 ref = AnchorReference();
    anchoredPosition_ = {p.x - ref.x, p.y - ref.y};
    localPosition_.z = p.z;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) {
        s = Vector3::Scale(s, p->localScale_);
    }
    return s;
}

Quaternion Transform::rotation() const {
    Quaternion r = localRotation_;
    for (const Transform* p = parent(); p; p = p->parent()) {
        r = p->localRotation_ * r;
    }
    return r;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* p = parent();
    localRotation_ = p ? (Quaternion::Inverse(p->rotation()) * q).Normalized() : q;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent()) {
        p = t->localPosition() + t->localRotation_ * Vector3::Scale(t->localScale_, p);
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 d = Quaternion::Inverse(localRotation_) * (inParent - localPosition());
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 forward = worldPoint - position();
    if (forward.Magnitude() < 1e-6f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::SetAnchors(Vector2 min, Vector2 max) {
    isRect_ = true;
    anchorMin_ = min;
    anchorMax_ = max;
}

void Transform::SetPivot(Vector2 pivot) {
    isRect_ = true;
    pivot_ = pivot;
}

void Transform::SetAnchoredPosition(Vector2 p) {
    isRect_ = true;
    anchoredPosition_ = p;
}

void Transform::SetSizeDelta(Vector2 size) {
    isRect_ = true;
    sizeDelta_ = size;
}

Vector2 Transform::offsetMax() const {
    return anchoredPosition_ + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}

void Transform::SetOffsetMin(Vector2 offset) {
    isRect_ = true;
    Vector2 max = offsetMax();
    sizeDelta_ = max - offset;
    anchoredPosition_ = {offset.x + sizeDelta_.x * pivot_.x, offset.y + sizeDelta_.y * pivot_.y};
}

void Transform::SetOffsetMax(Vector2 offset) {
    isRect_ = true;
    Vector2 min = offsetMin();
    sizeDelta_ = offset - min;
    anchoredPosition_ = {min.x + sizeDelta_.x * pivot_.x, min.y + sizeDelta_.y * pivot_.y};
}

Vector2 Transform::rectSize() const {
    const Transform* p = parent();
    Vector2 parentSize = (p && p->isRect_) ? p->rectSize() : Vector2{};
    return {sizeDelta_.x + parentSize.x * (anchorMax_.x - anchorMin_.x),
            sizeDelta_.y + parentSize.y * (anchorMax_.y - anchorMin_.y)};
}

Vector2 Transform::rectMin() const {
    Vector2 size = rectSize();
    return {-size.x * pivot_.x, -size.y * pivot_.y};
}

void Transform::CopyFrom(const Transform& o) {
    localPosition_ = o.localPosition_;
    localRotation_ = o.localRotation_;
    localScale_ = o.localScale_;
    isRect_ = o.isRect_;
    anchorMin_ = o.anchorMin_;
    anchorMax_ = o.anchorMax_;
    pivot_ = o.pivot_;
    anchoredPosition_ = o.anchoredPosition_;
    sizeDelta_ = o.sizeDelta_;
}

} // namespace engine
