/*
 * Converts between directions, Euler angles, quaternions and matrices. Rotations are taken to be
 * unit quaternions, since inverse() only negates the vector part. Matrices are column-major with
 * the translation in m[12] to m[14], and a product a * b applies b first, so a projection goes to
 * the left of a view.
 */
#include "platform/core/math.h"

namespace pf {

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.length_squared() < 1e-12f) return identity();
  Vec3 r = cross(up, f);
  if (r.length_squared() < 1e-12f) r = cross(Vec3::forward(), f);  // looking straight up/down
  r = r.normalized();
  Vec3 u = cross(f, r);
  // Rotation matrix with columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch sets s to four times one quaternion component and divides by it to get the others;
  // the choice of branch keeps s well away from zero. With no rotation the trace is 3, s is 4 and
  // w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

// Brings an angle into [0, 360): -90 becomes 270. Results from 359.9995 up become 0, so rounding
// noise just below zero does not read as nearly a full turn.
static float wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0;
  return d;
}

Vec3 Quat::euler_angles() const {
  // Inverse of y * x * z: pitch from the rotated forward axis' height.
  Vec3 f = *this * Vec3::forward();
  Vec3 u = *this * Vec3::up();
  Vec3 r = *this * Vec3::right();
  float sx = std::clamp(-f.y, -1.0f, 1.0f);
  float pitch = std::asin(sx);
  float yaw, roll;
  if (std::fabs(sx) < 0.99999f) {
    yaw = std::atan2(f.x, f.z);
    roll = std::atan2(r.y, u.y);
  } else {
    // Gimbal lock: put the whole turn into yaw.
    yaw = std::atan2(-r.z, r.x);
    // Yaw and roll turn about the same axis here, so only their combination survives: pitch 90,
    // yaw 30, roll 10 reads back as 90, 20, 0.
    roll = 0;
  }
  return {wrap360(pitch * kRad2Deg), wrap360(yaw * kRad2Deg), wrap360(roll * kRad2Deg)};
}

Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (d < 0) {
    // q and -q are the same rotation; flipping one keeps the blend on the shorter arc.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(th) nears zero, so a normalized lerp avoids dividing by it.
  if (d > 0.9995f) {
    return Quat{lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t), lerp(a.w, b.w, t)}.normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  Vec3 cx = q * Vec3{s.x, 0, 0};
  Vec3 cy = q * Vec3{0, s.y, 0};
  Vec3 cz = q * Vec3{0, 0, s.z};
  r.m[0] = cx.x; r.m[1] = cx.y; r.m[2] = cx.z; r.m[3] = 0;
  r.m[4] = cy.x; r.m[5] = cy.y; r.m[6] = cy.z; r.m[7] = 0;
  r.m[8] = cz.x; r.m[9] = cz.y; r.m[10] = cz.z; r.m[11] = 0;
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
  return r;
}

Mat4 Mat4::perspective(float fov_y_degrees, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fov_y_degrees * kDeg2Rad * 0.5f);
  // Mat4 starts as identity, and m[15] has to be 0 here so that w is the view z alone.
  for (float& v : r.m) v = 0;
  r.m[0] = t / aspect;
  r.m[5] = t;
  // Our view space looks down +z, so depth grows with +z.
  r.m[10] = (f + n) / (f - n);
  r.m[11] = 1;
  // After the division by w, depth is -1 at z = n and 1 at z = f.
  r.m[14] = -2 * f * n / (f - n);
  return r;
}

Mat4 Mat4::ortho(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.m[0] = 2 / (rt - l);
  r.m[5] = 2 / (t - b);
  r.m[10] = 2 / (f - n);
  r.m[12] = -(rt + l) / (rt - l);
  r.m[13] = -(t + b) / (t - b);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::view(Vec3 eye, Quat q) {
  Quat inv = q.inverse();
  Mat4 r = trs({}, inv, Vec3::one());
  Vec3 t = inv * (-eye);
  r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z;
  return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

// Takes w as 1 and ignores the fourth row, so it does no perspective divide.
Vec3 Mat4::transform_point(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

}  // namespace pf
