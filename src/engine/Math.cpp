/*
 * Carries out the vector, colour, quaternion and matrix arithmetic that is too long for the
 * header. Nothing is kept between calls: the speed of a SmoothDamp spring lives in the caller's
 * velocity argument. Euler joins three AngleAxis turns with the quaternion product, and TRS fills
 * a matrix by rotating scaled axes. EulerAngles goes back from a rotation to degrees, and
 * LookRotation builds a rotation from directions.
 */
#include "engine/Math.h"

#include <algorithm>
#include <limits>

namespace engine {

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector2{};
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = math::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A length of 1e-5 or less gives the zero vector instead of a division by almost nothing;
// LookRotation tests for that result to recognise a missing direction.
Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    t = math::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Each axis keeps its spring speed in the matching component of velocity, so the caller must hand
// the same vector back on the next step.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime) {
    constexpr float kNoLimit = std::numeric_limits<float>::infinity();
    return {math::SmoothDamp(current.x, target.x, velocity.x, smoothTime, kNoLimit, deltaTime),
            math::SmoothDamp(current.y, target.y, velocity.y, smoothTime, kNoLimit, deltaTime),
            math::SmoothDamp(current.z, target.z, velocity.z, smoothTime, kNoLimit, deltaTime)};
}

float math::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                       float deltaTime) {
    // The critically damped spring of Game Programming Gems 4 (1.10), with the exponential decay
    // approximated by its Pade form so that it stays stable at any step length.
    smoothTime = std::max(smoothTime, 1e-4f);
    // Returning here leaves velocity untouched and keeps the division by deltaTime further down
    // away from zero.
    if (deltaTime <= 0) {
        return current;
    }
    // With smoothTime 0.5 and deltaTime 0.1, omega is 4, x is 0.4 and decay about 0.670. Going
    // from 0 to 10 at rest, change is -10 and temp is -4, so velocity becomes about 10.7 and
    // output about 0.62.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float wanted = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance is what limits the speed. The target then moves to match, which is why
    // wanted keeps the real one for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target: land on it and keep the speed that lands there.
    if ((wanted - current > 0.0f) == (output > wanted)) {
        output = wanted;
        velocity = (output - wanted) / deltaTime;
    }
    return output;
}

Color Color::Lerp(Color a, Color b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * math::kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    // Ry * Rx * Rz: z is applied first, then x, then y.
    Quaternion qx = AngleAxis(d.x, Vector3::Right());
    Quaternion qy = AngleAxis(d.y, Vector3::Up());
    Quaternion qz = AngleAxis(d.z, Vector3::Forward());
    return qy * qx * qz;
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// The formula holds for a unit quaternion; any other length distorts the result.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) {
        return Identity();
    }
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = math::Clamp01(t);
    // q and -q are the same rotation, so b is negated when the dot product is below 0; otherwise
    // the blend would take the long way round.
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    Quaternion r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                 a.w + (b.w * sign - a.w) * t};
    return r.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, which keeps the angle within 0 to 180 degrees.
    // Rounding can push d just above 1, where acos gives NaN, hence the limit.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    d = d > 1 ? 1 : d;
    return 2.0f * std::acos(d) * math::kRad2Deg;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale) {
    Matrix4x4 m;
    m.column[0] = q * Vector3{scale.x, 0, 0};
    m.column[1] = q * Vector3{0, scale.y, 0};
    m.column[2] = q * Vector3{0, 0, scale.z};
    m.column[3] = position;
    return m;
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360 in a float; this brings it
    // back to 0.
    if (r >= 360.0f) {
        r -= 360.0f;
    }
    return r;
}
} // namespace

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Ry * Rx * Rz, read off the rotation matrix.
    Quaternion q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    sinX = sinX > 1 ? 1 : (sinX < -1 ? -1 : sinX);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.99999f) {
        // Looking straight up or down: y and z turn about the same axis; put it all in y.
        ex = std::asin(sinX);
        // Euler(90, 30, 10) comes back as about (90, 20, 0), the same rotation with z folded into
        // y.
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    return {Wrap360(ex * math::kRad2Deg), Wrap360(ey * math::kRad2Deg), Wrap360(ez * math::kRad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.Magnitude() < 1e-5f) {
        return Identity();
    }
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // An up parallel to f leaves no sideways direction, so world up is tried next, and the x axis
    // if f is vertical too.
    if (r.Magnitude() < 1e-5f) {
        r = Vector3::Cross(Vector3::Up(), f).Normalized();
        if (r.Magnitude() < 1e-5f) {
            r = Vector3::Right();
        }
    }
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times the component it takes from the diagonal, chosen so that
    // this is never near zero. Looking along (0, 0, -1) gives trace -1 and m11 = 1, so the y
    // branch runs with s = 4 and yields (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

} // namespace engine
