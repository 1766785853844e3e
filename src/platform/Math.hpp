// Small value types of the engine: vectors, colours, quaternions and the helpers the frame loop and
// the app's movement code need. Header-only; depends on nothing but <cmath>.
#pragma once

#include <algorithm>
#include <cmath>

namespace taman {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  // Compares exactly, without a tolerance, so results of different calculations may differ by
  // rounding.
  constexpr bool operator==(const Vector2&) const = default;
  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so that a Vector2 does not become a Vector3 with z = 0 unnoticed.
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vector3&) const = default;
  [[nodiscard]] constexpr Vector2 xy() const { return {x, y}; }
  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
  [[nodiscard]] static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  [[nodiscard]] static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  [[nodiscard]] static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    // Clamping keeps the result between a and b: a t of 1.5 gives b.
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  // Moves at most maxDelta along the straight line and stops on the target without overshooting:
  // towards (10, 0, 0) in steps of 4, x goes 0, 4, 8, 10.
  [[nodiscard]] static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float len = d.Length();
    // The zero test matters for a negative maxDelta, which the first test lets through; d / len
    // would then divide by zero.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
  }
};

// Colours are linear floats 0..1 with alpha.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// A rotation, which the methods below expect to be of unit length; the default is no rotation. In
// a product a * b, b is applied first and then a.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // This is the conjugate, which equals the inverse only at unit length.
  [[nodiscard]] constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  [[nodiscard]] Vector3 Rotate(Vector3 v) const {
    // v' = q v q^-1, expanded.
    Vector3 u{x, y, z};
    auto dot = [](Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto cross = [](Vector3 a, Vector3 b) {
      return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    // For 90 degrees about z, z and w are both about 0.7071. Rotating (1, 0, 0) makes the first
    // two terms 0, and the cross product (0, 0.7071, 0) times 1.4142 gives (0, 1, 0).
    return u * (2.0f * dot(u, v)) + v * (w * w - dot(u, u)) + cross(u, v) * (2.0f * w);
  }

  // Euler angles in degrees, applied z first, then x, then y (the convention scene files use).
  [[nodiscard]] static Quaternion Euler(Vector3 deg) {
    auto axis = [](float angleDeg, int a) {
      // A quaternion holds the half angle: 90 degrees gives h = 0.7854, with sine and cosine both
      // 0.7071.
      float h = angleDeg * kDeg2Rad * 0.5f;
      Quaternion q{0, 0, 0, std::cos(h)};
      (a == 0 ? q.x : a == 1 ? q.y : q.z) = std::sin(h);
      return q;
    };
    // The rightmost factor acts first, so this order of factors is what makes it z, x, y.
    // EulerAngles() relies on the same order.
    return axis(deg.y, 1) * axis(deg.x, 0) * axis(deg.z, 2);
  }

  // Inverse of Euler(); angles come back in [0, 360).
  [[nodiscard]] Vector3 EulerAngles() const {
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value slightly past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    Vector3 e;
    // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told apart. z
    // is set to 0 and y takes the whole turn: Euler({90, 50, 20}) comes back as about (90, 30, 0).
    // The limit takes in x within about 0.26 degrees of the pole.
    if (std::fabs(sinX) > 0.99999f) {
      e.x = std::copysign(90.0f, sinX);
      e.y = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
      e.z = 0;
    } else {
      e.x = std::asin(sinX) * kRad2Deg;
      e.y = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
      e.z = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    auto wrap = [](float a) {
      a = std::fmod(a, 360.0f);
      if (a < 0) a += 360.0f;
      // Rounding noise just below zero should read as 0: -0.0001 becomes 359.9999 and then 0,
      // while -30 becomes 330.
      if (a >= 359.9995f) a = 0;
      return a;
    };
    return {wrap(e.x), wrap(e.y), wrap(e.z)};
  }
};

// A 3x3 linear part plus a translation: an object's local-to-world mapping.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vector3 t;

  [[nodiscard]] static Affine FromTRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    Affine a;
    // Each column is where a scaled unit axis lands after rotation, so Apply scales first, then
    // rotates, then translates. With scale 2, no rotation and position (5, 0, 0), the point (1, 1,
    // 0) maps to (7, 2, 0).
    Vector3 cols[3] = {rot.Rotate({scale.x, 0, 0}), rot.Rotate({0, scale.y, 0}),
                       rot.Rotate({0, 0, scale.z})};
    for (int c = 0; c < 3; ++c) {
      a.m[0][c] = cols[c].x;
      a.m[1][c] = cols[c].y;
      a.m[2][c] = cols[c].z;
    }
    a.t = pos;
    return a;
  }
  [[nodiscard]] Vector3 Apply(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + t.x,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + t.y,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + t.z};
  }
  // The product applies `o` first and then this mapping, so a parent's mapping belongs on the left
  // of its child's.
  [[nodiscard]] Affine operator*(const Affine& o) const {
    Affine r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    // The inner translation is itself a point to be mapped, so it passes through the linear part
    // before t is added.
    r.t = Apply(o.t);
    return r;
  }
  // Inverse of the mapping; a degenerate (zero-scale) mapping yields the identity's inverse.
  [[nodiscard]] Affine Inverse() const {
    float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Affine r;
    // The determinant is the product of the scales, so one flattened axis is enough to make it 0.
    // A uniform scale below about 0.0001 also falls under the limit. The result then only undoes
    // the translation.
    if (std::fabs(det) < 1e-12f) {
      r.t = -t;
      return r;
    }
    float inv = 1.0f / det;
    // The nine entries are the transposed cofactors divided by the determinant, so row and column
    // indices are swapped on purpose.
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    // Undoing M * v + t takes the inverse of M times v, minus the inverse of M times t. With scale
    // 2 and t.x = 4, r.t.x is -2: x = 10 goes back to 5 - 2 = 3, and 3 * 2 + 4 is 10.
    Vector3 nt = -t;
    r.t = {r.m[0][0] * nt.x + r.m[0][1] * nt.y + r.m[0][2] * nt.z,
           r.m[1][0] * nt.x + r.m[1][1] * nt.y + r.m[1][2] * nt.z,
           r.m[2][0] * nt.x + r.m[2][1] * nt.y + r.m[2][2] * nt.z};
    return r;
  }
};

}  // namespace taman
