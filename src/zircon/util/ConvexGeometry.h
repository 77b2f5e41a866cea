// Convex geometry for culling and shadow fitting: boxes, planes and plane sets, spheres, convex polygons and
// six-faced hulls, frusta of perspective and orthographic cameras, and the tests between them. A plane's
// positive side is inside; tolerances scale with the size of the inputs.
#pragma once

#include <cstdint>

#include "math/Vector3.h"

namespace zircon::util {

using agate::Vector3;

struct Sphere {
    Vector3 center;
    float radius = 0.0f;
};

struct Plane;
struct PlaneSet;
struct ConvexHull;

struct BoundingBox {
    Vector3 center;
    Vector3 halfSize;

    // With no points the centre is 0 and every half size -1e10.
    void fromPoints(const Vector3* points, std::uint32_t n);
    void set(const Vector3& c, const Vector3& h)
    {
        center = c;
        halfSize = h;
    }
    // Corner k has x from bit 2, y from bit 1, z from bit 0 (0 minimum, 1 maximum).
    std::uint32_t getCorners(Vector3* out) const;
    void toPlanes(PlaneSet& out) const;
    void toHull(ConvexHull& out) const;
    // Where a ray from inside leaves through the nearest far face of the slabs in front of the origin.
    void rayExit(const Vector3& origin, const Vector3& direction, bool& hit, Vector3& point) const;
};

struct OrientedBox {
    float matrix[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}; // 3x4 row-major: axes in columns 0..2, centre in 3
    Vector3 halfSize;
    float radius = 0.0f;
    std::uint8_t radiusDirty = 1;

    void set(const Vector3& center, const Vector3& half);
    Vector3 getAxis(std::uint32_t i) const { return {matrix[i], matrix[4 + i], matrix[8 + i]}; }
    Vector3 getCenter() const { return {matrix[3], matrix[7], matrix[11]}; }
    Vector3& getHalfSize() { return halfSize; }
    float getRadius();
    // The cached radius, not refreshed.
    void getBoundingSphere(Sphere& out) const { out = Sphere{getCenter(), radius}; }
    void setEmpty();
    // The axes become the matrix's, the centre is moved by it.
    void transform(const float m[12]);
    void toMinMax(Vector3& min, Vector3& max) const;
};

struct Plane {
    float a = 0, b = 0, c = 0, d = 0;

    void set(float a_, float b_, float c_, float d_)
    {
        a = a_;
        b = b_;
        c = c_;
        d = d_;
    }
    float distance(const Vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
    // True when the points are degenerate (the normal is kept unnormalised).
    bool fromPoints(const Vector3& A, const Vector3& B, const Vector3& C);
    bool testSphere(const Sphere& s, bool& straddles) const;
    bool testOrientedBox(const OrientedBox& box) const;
};

struct PlaneSet {
    static constexpr std::uint32_t kMax = 6;
    Plane planes[kMax];
    std::uint32_t count = 0;

    void setCount(std::uint32_t n) { count = n < kMax ? n : kMax; }
    std::uint32_t getCount() const { return count; }
    Plane& getPlane(std::uint32_t i) { return planes[i]; }
    const Plane& getPlane(std::uint32_t i) const { return planes[i]; }
    void clear() { count = 0; }
    void fromBox(const BoundingBox& box) { box.toPlanes(*this); }
    void fromHull(const ConvexHull& hull);
    // An empty set rejects everything.
    bool testSphere(const Sphere& s, bool& straddles) const;
    bool testOrientedBox(const OrientedBox& box) const;
};

struct ConvexPolygon {
    static constexpr std::uint32_t kMax = 10;
    Vector3 vertices[kMax];
    std::uint32_t count = 0;

    // At most ten are taken.
    void setFromIndexed(const Vector3* points, const std::uint32_t* indices, std::uint32_t n);
    const Vector3& getVertex(std::uint32_t i) const { return vertices[i]; }
    std::uint32_t getCount() const { return count; }
    // Keeps the inside part; never grows past ten vertices (the crossing points beyond are dropped).
    void clip(const Plane& plane);
};

struct ConvexHull {
    static constexpr std::uint32_t kMax = 6;
    ConvexPolygon faces[kMax];
    std::uint32_t count = 0;

    ConvexHull() = default;
    explicit ConvexHull(const BoundingBox& box) { box.toHull(*this); }
    void setCount(std::uint32_t n) { count = n < kMax ? n : kMax; }
    std::uint32_t getCount() const { return count; }
    ConvexPolygon& getFace(std::uint32_t i) { return faces[i]; }
    const ConvexPolygon& getFace(std::uint32_t i) const { return faces[i]; }
    void clip(const PlaneSet& planes);
    // All faces' vertices in face order (room for 60); their number.
    std::uint32_t getPoints(Vector3* out) const;
};

struct FrustumQuad {
    Vector3 points[4];
    std::uint32_t count = 0;
};

struct FrustumCorners {
    Vector3 points[8];
    std::uint32_t count = 0;
};

struct Matrix34 {
    float m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
};

Vector3 transformPoint(const float m[12], const Vector3& p);
void transformPoints(const float m[12], Vector3* points, std::uint32_t n);
void transformPointsProjective(const float m[16], Vector3* points, std::uint32_t n);
void projectOnAxis(float* min, float* max, const Vector3& axis, const Vector3* points, std::uint32_t n);

void perspectiveQuads(FrustumQuad& nearQuad, FrustumQuad& farQuad, float fovY, float aspect, float nearZ, float farZ,
                      Matrix34 m);
void perspectiveCorners(FrustumCorners& out, float fovY, float aspect, float nearZ, float farZ, Matrix34 m);
void orthographicCorners(FrustumCorners& out, float width, float height, float nearZ, float farZ, Matrix34 m);
void perspectiveSidePlanes(PlaneSet& out, float fovY, float aspect, Matrix34 m);
void orthographicSidePlanes(PlaneSet& out, float width, float height, Matrix34 m);
void perspectiveHull(ConvexHull& out, float fovY, float aspect, float nearZ, float farZ, Matrix34 m);
void orthographicHull(ConvexHull& out, float width, float height, float nearZ, float farZ, Matrix34 m);

} // namespace zircon::util
