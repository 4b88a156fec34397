/*
 * Each setter reads the whole vector, lets With replace one component of the copy, and writes the
 * whole vector back. Setting two axes therefore takes two reads and two writes, the second
 * starting from the result of the first.
 */
#include "utility/ExtTransform.h"

namespace {

using engine::Transform;
using engine::Vector3;

// The axis is a pointer to member fixed at compile time, and v is a copy, so the caller's vector
// stays as it was. With<&Vector3::y>({1, 2, 3}, 5) gives {1, 5, 3}.
template <float Vector3::*Axis> Vector3 With(Vector3 v, float value) {
    v.*Axis = value;
    return v;
}

} // namespace

void ExtTransform::setPosX(Transform& trans, float x) {
    trans.SetPosition(With<&Vector3::x>(trans.position(), x));
}
void ExtTransform::setPosY(Transform& trans, float y) {
    trans.SetPosition(With<&Vector3::y>(trans.position(), y));
}
void ExtTransform::setPosZ(Transform& trans, float z) {
    trans.SetPosition(With<&Vector3::z>(trans.position(), z));
}

// The getter and setter must be of the same space: mixing a world read with a local write would
// move the two kept axes under an offset parent.
void ExtTransform::setPosLocX(Transform& trans, float x) {
    trans.SetLocalPosition(With<&Vector3::x>(trans.localPosition(), x));
}
void ExtTransform::setPosLocY(Transform& trans, float y) {
    trans.SetLocalPosition(With<&Vector3::y>(trans.localPosition(), y));
}
void ExtTransform::setPosLocZ(Transform& trans, float z) {
    trans.SetLocalPosition(With<&Vector3::z>(trans.localPosition(), z));
}

// The two kept angles are the ones eulerAngles() reports at this moment.
void ExtTransform::setRotX(Transform& trans, float x) {
    trans.SetEulerAngles(With<&Vector3::x>(trans.eulerAngles(), x));
}
void ExtTransform::setRotY(Transform& trans, float y) {
    trans.SetEulerAngles(With<&Vector3::y>(trans.eulerAngles(), y));
}
void ExtTransform::setRotZ(Transform& trans, float z) {
    trans.SetEulerAngles(With<&Vector3::z>(trans.eulerAngles(), z));
}

void ExtTransform::setRotLocX(Transform& trans, float x) {
    trans.SetLocalEulerAngles(With<&Vector3::x>(trans.localEulerAngles(), x));
}
void ExtTransform::setRotLocY(Transform& trans, float y) {
    trans.SetLocalEulerAngles(With<&Vector3::y>(trans.localEulerAngles(), y));
}
void ExtTransform::setRotLocZ(Transform& trans, float z) {
    trans.SetLocalEulerAngles(With<&Vector3::z>(trans.localEulerAngles(), z));
}

void ExtTransform::setScaleX(Transform& trans, float x) {
    trans.SetLocalScale(With<&Vector3::x>(trans.localScale(), x));
}
void ExtTransform::setScaleY(Transform& trans, float y) {
    trans.SetLocalScale(With<&Vector3::y>(trans.localScale(), y));
}
void ExtTransform::setScaleZ(Transform& trans, float z) {
    trans.SetLocalScale(With<&Vector3::z>(trans.localScale(), z));
}
