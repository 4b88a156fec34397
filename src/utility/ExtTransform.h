#pragma once

#include "engine/Transform.h"

// Set one axis of a transform's position, Euler angles or scale and keep the other two, which are
// read afresh from the transform.
class ExtTransform {
public:
    // World position.
    static void setPosX(engine::Transform& trans, float x);
    static void setPosY(engine::Transform& trans, float y);
    static void setPosZ(engine::Transform& trans, float z);
    // Local position.
    static void setPosLocX(engine::Transform& trans, float x);
    static void setPosLocY(engine::Transform& trans, float y);
    static void setPosLocZ(engine::Transform& trans, float z);
    // World Euler angles, degrees.
    static void setRotX(engine::Transform& trans, float x);
    static void setRotY(engine::Transform& trans, float y);
    static void setRotZ(engine::Transform& trans, float z);
    // Local Euler angles, degrees.
    static void setRotLocX(engine::Transform& trans, float x);
    static void setRotLocY(engine::Transform& trans, float y);
    static void setRotLocZ(engine::Transform& trans, float z);
    // Local scale.
    static void setScaleX(engine::Transform& trans, float x);
    static void setScaleY(engine::Transform& trans, float y);
    static void setScaleZ(engine::Transform& trans, float z);
};
