#include "checks.h"

#include <cmath>

#include "norv/core/gluck.h"
#include "norv/core/log.h"

namespace physics::checks {

namespace {

// Area of the polygon as Box2D takes it when it computes the mass: a fan from
// the first vertex.
float FanArea(const b2PolygonShape& polygon)
{
    const b2Vec2& origin = polygon.m_vertices[0];
    float area = 0;
    for (int i = 1; i + 1 < polygon.m_count; ++i)
        area += 0.5f * b2Cross(polygon.m_vertices[i] - origin, polygon.m_vertices[i + 1] - origin);
    return area;
}

bool MassIsSound(const b2Shape& shape, float density)
{
    b2MassData mass;
    shape.ComputeMass(&mass, density);
    // Box2D subtracts mass x |centre|^2 from the inertia about the origin and
    // asserts on what is left; a margin far above rounding keeps it positive.
    const float centred = mass.I - mass.mass * b2Dot(mass.center, mass.center);
    return std::isfinite(1.0f / mass.mass) && std::isfinite(mass.I) && centred > mass.I * 1e-3f &&
           std::isfinite(1.0f / centred);
}

} // namespace

bool ShapeIsSound(const b2Shape& shape, float density)
{
    if (!Finite(density) || density < 0)
        return false;
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        if (!Finite(circle.m_p) || !Finite(circle.m_radius) || circle.m_radius <= 0)
            return false;
    } else if (shape.GetType() == b2Shape::e_polygon) {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        if (polygon.m_count < 3 || !Finite(polygon.m_centroid))
            return false;
        for (int i = 0; i < polygon.m_count; ++i) {
            if (!Finite(polygon.m_vertices[i]))
                return false;
        }
        if (!(FanArea(polygon) > 4 * b2_epsilon))
            return false;
    } else {
        return false;
    }
    return density == 0 || MassIsSound(shape, density);
}

bool Refuse(const norv::String& element, const char* reason)
{
    try {
        norv::logs::log() << norv::logs::error << element << ": " << reason << "\n";
    } catch (const norv::Gluck&) {
    }
    return false;
}

} // namespace physics::checks
