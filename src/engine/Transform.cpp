/*
 * Stores a scene object's placement relative to its parent and derives world matrix, rotation,
 * scale and rectangle size from it on demand. Setters write the local fields and end in Changed,
 * which marks the subtree stale; getters of derived values go through Fresh, which recomputes from
 * the topmost stale ancestor down. The hierarchy itself lives in GameObject, so parent, child and
 * sibling calls are forwarded there. A rectangle stores x and y as an offset from its anchors, and
 * SetLocalPosition and Fresh convert in opposite directions through AnchorReference.
 */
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

namespace {
// Every refresh takes the next number, so a version never comes back.
unsigned g_nextVersion = 1;
} // namespace

void Transform::Changed() {
    if (!fresh_) {
        return; // already changed, and so is everything under it
    }
    fresh_ = false;
    for (std::size_t i = 0; i < gameObject_->childCount(); ++i) {
        gameObject_->child(i).transform().Changed();
    }
}

const Transform& Transform::Fresh() const {
    if (fresh_) {
        return *this;
    }
    // The parent goes first because the steps below read its derived_ directly. This also keeps
    // the rule Changed relies on: nothing is fresh under a stale parent.
    const Transform* p = parent();
    if (p) {
        p->Fresh();
    }
    Derived& d = derived_;
    // A plain or missing parent counts as size zero, so stretched anchors add nothing. Under a
    // parent 200 wide, anchors 0 to 1 with a size delta of -20 give -20 + 200 * 1 = 180.
    const Vector2 parentSize = (p && p->isRect_) ? p->derived_.rectSize : Vector2{};
    d.rectSize = {sizeDelta_.x + parentSize.x * (anchorMax_.x - anchorMin_.x),
                  sizeDelta_.y + parentSize.y * (anchorMax_.y - anchorMin_.y)};
    if (isRect_) {
        const Vector2 ref = AnchorReference();
        // A rectangle takes only z from localPosition_; the x and y stored there are ignored.
        d.localPosition = {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z};
    } else {
        d.localPosition = localPosition_;
    }
    const Matrix4x4 local = Matrix4x4::TRS(d.localPosition, localRotation_, localScale_);
    if (p) {
        d.localToWorld = p->derived_.localToWorld * local;
        d.rotation = p->derived_.rotation * localRotation_;
        d.lossyScale = Vector3::Scale(localScale_, p->derived_.lossyScale);
    } else {
        d.localToWorld = local;
        d.rotation = localRotation_;
        d.lossyScale = localScale_;
    }
    // Numbers are taken per refresh, not per setter, so several changes before the next read use
    // up just one.
    d.version = g_nextVersion++;
    fresh_ = true;
    return *this;
}

Vector2 Transform::AnchorReference() const {
    // Where the anchors put the pivot, in the parent's local space (the parent is fresh here).
    const Transform* p = parent();
    if (!p || !p->isRect_) {
        return {};
    }
    Vector2 size = p->derived_.rectSize;
    // In x, a parent 200 wide with pivot 0.5 starts at -100. Anchors 0 to 1 with an own pivot of
    // 0.25 give anchor 0.25, so the result is -100 + 200 * 0.25 = -50.
    Vector2 parentMin{-size.x * p->pivot_.x, -size.y * p->pivot_.y};
    Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                   anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {parentMin.x + size.x * anchor.x, parentMin.y + size.y * anchor.y};
}

Vector3 Transform::localPosition() const {
    return Fresh().derived_.localPosition;
}

void Transform::SetLocalPosition(Vector3 p) {
    if (!isRect_) {
        localPosition_ = p;
        Changed();
        return;
    }
    // AnchorReference reads the parent's kept size without refreshing it, so a stale parent would
    // yield an offset for its old size.
    if (const Transform* up = parent()) {
        up->Fresh();
    }
    Vector2 ref = AnchorReference();
    anchoredPosition_ = {p.x - ref.x, p.y - ref.y};
    localPosition_.z = p.z;
    Changed();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    Changed();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Changed();
}

void Transform::MakeRect() {
    if (!isRect_) {
        isRect_ = true;
        Changed();
    }
}

Vector3 Transform::lossyScale() const {
    return Fresh().derived_.lossyScale;
}

Quaternion Transform::rotation() const {
    return Fresh().derived_.rotation;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's part is taken off on the left: under a
    // parent turned 90 degrees about y, a wanted 120 about y is stored as 30. Normalizing keeps
    // rounding errors from building up.
    SetLocalRotation(p ? (Quaternion::Inverse(p->rotation()) * q).Normalized() : q);
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    return Fresh().derived_.localToWorld;
}

unsigned Transform::version() const {
    return Fresh().derived_.version;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undone step by step rather than by inverting the matrix, so that a flattened (zero) scale
    // gives 0 on its axis instead of not-a-number.
    const Transform* p = parent();
    // The recursion starts at the root, then each level removes its position, rotation and scale
    // in that order, the reverse of how they are applied. At position 4 with scale 2 and no
    // rotation, 10 becomes 3.
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 d = Quaternion::Inverse(localRotation_) * (inParent - localPosition());
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

Vector3 Transform::position() const {
    return localToWorldMatrix().GetPosition();
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 forward = worldPoint - position();
    // A point this close gives no usable direction, so the rotation is left as it was.
    if (forward.Magnitude() < 1e-6f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::SetAnchors(Vector2 min, Vector2 max) {
    isRect_ = true;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

// The anchored position is kept, so the rectangle shifts around its pivot: at width 100 and
// anchored x 0, going from pivot 0.5 to 0 moves the left offset from -50 to 0.
void Transform::SetPivot(Vector2 pivot) {
    isRect_ = true;
    pivot_ = pivot;
    Changed();
}

void Transform::SetAnchoredPosition(Vector2 p) {
    isRect_ = true;
    anchoredPosition_ = p;
    Changed();
}

void Transform::SetSizeDelta(Vector2 size) {
    isRect_ = true;
    sizeDelta_ = size;
    Changed();
}

Vector2 Transform::offsetMax() const {
    return anchoredPosition_ + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}

void Transform::SetOffsetMin(Vector2 offset) {
    isRect_ = true;
    // The opposite edge must be read before size and position are overwritten, as it is computed
    // from both. With offsets -50 and 50 and pivot 0.5, a new minimum of -20 gives size 70 and
    // anchored position 15, and the maximum stays 15 + 35 = 50.
    Vector2 max = offsetMax();
    sizeDelta_ = max - offset;
    anchoredPosition_ = {offset.x + sizeDelta_.x * pivot_.x, offset.y + sizeDelta_.y * pivot_.y};
    Changed();
}

void Transform::SetOffsetMax(Vector2 offset) {
    isRect_ = true;
    Vector2 min = offsetMin();
    sizeDelta_ = offset - min;
    anchoredPosition_ = {min.x + sizeDelta_.x * pivot_.x, min.y + sizeDelta_.y * pivot_.y};
    Changed();
}

Vector2 Transform::rectSize() const {
    return Fresh().derived_.rectSize;
}

Vector2 Transform::rectMin() const {
    Vector2 size = rectSize();
    return {-size.x * pivot_.x, -size.y * pivot_.y};
}

// Copies the local values only. The owner stays, and the derived values are worked out anew under
// this transform's own parent.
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
    Changed();
}

} // namespace engine
