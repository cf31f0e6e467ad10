/*
 * Computes the smallest sphere around a set of points by growing a set of at most four boundary
 * points. Points are kept in a list, and those that changed the sphere move to the front so that
 * later passes meet them early. push and pop treat the arrays indexed by m_ as a stack, while
 * current_ and squared_radius_ keep the last sphere pushed, even after a pop.
 */
#include "norv/lib3d/model/miniball.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <tuple>
#include <utility>

namespace norv::lib3d::model {
namespace {

using Point = std::array<double, 3>;
using Points = std::list<Point>;
using It = Points::iterator;

double dot(const Point& a, const Point& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Point minus(const Point& a, const Point& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

class Miniball {
public:
    // The list must not be empty, since pivot_mb steps past its first point; the caller returns
    // early for that case.
    explicit Miniball(Points points) : points_(std::move(points)) { pivot_mb(); }

    const Point& centre() const { return c_[current_]; }
    double squared_radius() const { return squared_radius_; }

private:
    // Positive outside the current sphere, zero on it, negative inside.
    double excess(const Point& p) const
    {
        const Point d = minus(p, centre());
        return dot(d, d) - squared_radius_;
    }

    bool push(const Point& p)
    {
        if (m_ == 0) {
            q0_ = p;
            c_[0] = p;
            r2_[0] = 0;
        } else {
            v_[m_] = minus(p, q0_);
            // Takes out of the new direction its parts along the earlier ones, leaving it
            // perpendicular to them.
            for (int i = 1; i < m_; ++i)
                a_[m_][i] = (2 / z_[i]) * dot(v_[i], v_[m_]);
            for (int i = 1; i < m_; ++i) {
                for (int d = 0; d < 3; ++d)
                    v_[m_][d] -= a_[m_][i] * v_[i][d];
            }
            z_[m_] = 2 * dot(v_[m_], v_[m_]);
            // Next to nothing left means the point adds no new direction, and dividing by z_ would
            // blow up. Returning here leaves m_ and the current sphere untouched.
            if (z_[m_] < 1e-32 * squared_radius_)
                return false;
            // After (0,0,0), pushing (2,0,0) gives z = 8, e = 4 and f = 0.5, so the centre is
            // (1,0,0) and the squared radius 4 * 0.5 / 2 = 1.
            const Point from_centre = minus(p, c_[m_ - 1]);
            const double e = dot(from_centre, from_centre) - r2_[m_ - 1];
            f_[m_] = e / z_[m_];
            for (int d = 0; d < 3; ++d)
                c_[m_][d] = c_[m_ - 1][d] + f_[m_] * v_[m_][d];
            r2_[m_] = r2_[m_ - 1] + e * f_[m_] / 2;
        }
        current_ = m_;
        squared_radius_ = r2_[m_];
        ++m_;
        return true;
    }

    // The centre and radius stay as the last push left them.
    void pop() { --m_; }

    void move_to_front(It j)
    {
        // Otherwise the end marker would travel to the front with the point.
        if (support_end_ == j)
            ++support_end_;
        points_.splice(points_.begin(), points_, j);
    }

    void move_to_front_mb(It end)
    {
        support_end_ = points_.begin();
        // Four boundary points already fix a sphere in space.
        if (m_ == 4)
            return;
        for (It k = points_.begin(); k != end;) {
            // k moves on first, because j may be relinked to the front below.
            const It j = k++;
            if (excess(*j) > 0 && push(*j)) {
                // A point outside must lie on the boundary of the sphere around it and the points
                // before it, so those are solved again with it pushed.
                move_to_front_mb(j);
                pop();
                move_to_front(j);
            }
        }
    }

    std::pair<double, It> max_excess(It t, It end) const
    {
        double best = 0;
        It pivot = t;
        for (It k = t; k != end; ++k) {
            const double e = excess(*k);
            if (e > best) {
                best = e;
                pivot = k;
            }
        }
        return {best, pivot};
    }

    void pivot_mb()
    {
        It t = std::next(points_.begin());
        move_to_front_mb(t);
        double best = 0;
        double old = -1;
        // Ends when no point is outside or the radius stops growing, so rounding cannot keep it
        // going forever.
        do {
            It pivot;
            std::tie(best, pivot) = max_excess(t, points_.end());
            if (best > 0) {
                t = support_end_;
                if (t == pivot)
                    ++t;
                old = squared_radius_;
                push(*pivot);
                move_to_front_mb(support_end_);
                pop();
                move_to_front(pivot);
            }
        } while (best > 0 && squared_radius_ > old);
    }

    Points points_;
    It support_end_;
    int m_ = 0;
    Point v_[4]{};
    double a_[4][4]{};
    double z_[4]{};
    double f_[4]{};
    Point c_[4]{};
    double r2_[4]{};
    Point q0_{};
    int current_ = 0;
    // Negative, so the first point tested counts as outside and gets pushed.
    double squared_radius_ = -1;
};

} // namespace

math::BoundingSphere smallest_enclosing_sphere(const SimpleArray<float>& positions)
{
    const std::size_t n = positions.count() / 3;
    if (n == 0)
        return {};
    Points points;
    for (std::size_t i = 0; i < n; ++i)
        points.push_back({positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]});
    const Miniball ball(std::move(points));
    math::BoundingSphere sphere;
    sphere.centre = {static_cast<float>(ball.centre()[0]), static_cast<float>(ball.centre()[1]),
                     static_cast<float>(ball.centre()[2])};
    sphere.radius = std::sqrt(std::max(0.0f, static_cast<float>(ball.squared_radius())));
    return sphere;
}

} // namespace norv::lib3d::model
