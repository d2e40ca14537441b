// Objects: filing in the world's leaves, ray tests and sphere motion.
#include <cmath>

#include "world/world_local.h"

namespace {

// Changes below this squared distance are not worth a re-filing.
const double SAME_PLACE_SQ = 1e-8;
// Motion passes per advance call; what is left after them is dropped.
const int MAX_PASSES = 50;

}  // namespace

// ---- filing ----

vec3 Object::world_center() const
{
    return m_pos + m_offset + m_orientation.to_world(m_model->m_center);
}

// Works from the centre stored at filing, so it reaches the same leaves. The old world and model
// must still be in place, since register_obj checks that the object is found in each leaf it
// visits.
void Object::unfile()
{
    if (m_world && m_model)
        m_world->register_obj(this, m_center, m_model->m_radius, false);
}

void Object::refile()
{
    if (m_world && m_model) {
        m_center = world_center();
        m_world->register_obj(this, m_center, m_model->m_radius, true);
    }
}

void Object::set_position(const vec3& p)
{
    // Done before the early return, so placing an object where it already is still stops it.
    m_velocity = {0, 0, 0};
    if (length_sq(p - m_pos) < SAME_PLACE_SQ)
        return;
    unfile();
    m_pos = p;
    refile();
    update_lights();
}

void Object::set_orientation(const Orientation& o)
{
    if (length_sq(o.forward - m_orientation.forward) < SAME_PLACE_SQ &&
        length_sq(o.right - m_orientation.right) < SAME_PLACE_SQ && length_sq(o.up - m_orientation.up) < SAME_PLACE_SQ)
        return;
    unfile();
    m_orientation = o;
    refile();
    update_lights();
}

// A null model is allowed: the old one is unfiled, nothing new is filed and the object's lights
// are dropped.
void Object::set_model(const Model* model, const Model* lowpoly, const vec3& offset)
{
    unfile();
    m_model = model;
    m_lowpoly = lowpoly;
    m_offset = offset;
    refile();
    update_lights();
}

void Object::set_world(World* w)
{
    if (w == m_world)
        return;
    unfile();
    m_world = w;
    refile();
    update_lights();
}

void Object::set_material(const char* name, const Material* material)
{
    m_material_name = name;
    m_material = material;
}

void Object::set_lit(bool lit)
{
    m_lit = lit;
    if (m_world)
        update_lights();
}

void Object::set_time(double t) { m_time = t; }

void Object::add_velocity(const vec3& a) { m_velocity = m_velocity + a; }

// ---- queries ----

bool Object::raytrace(const vec3& origin, const vec3& dir, double* t) const
{
    NOXA_CHECK(m_world != __null);
    if (!m_model)
        return false;
    const Model* model = m_lowpoly ? m_lowpoly : m_model;

    // Parameter of the ray point nearest the centre, then clamped to the ray's end. From the
    // origin along (2, 0, 0) to a centre at (10, 1, 0) it is 20 / 4 = 5; with t at 1 it becomes 1,
    // the point (2, 0, 0) is about 8.06 from the centre, and a radius of 3 is missed.
    double s = dot(m_center - origin, dir) / dot(dir, dir);
    s = std::min(*t, s);
    if (s < 0)
        return false;
    vec3 closest = origin + dir * s;
    if (length_sq(m_center - closest) > m_model->m_radius * m_model->m_radius)
        return false;

    vec3 local_origin = m_orientation.to_local(origin - (m_pos + m_offset));
    vec3 local_dir = m_orientation.to_local(dir);
    return model->raytrace(local_origin, local_dir, t, nullptr, m_time);
}

// ---- motion ----

vec3 Object::sweep(const Motion& m, double rad) const
{
    const vec3& rem = m.rem;
    double len = std::sqrt(length_sq(rem));
    // Limits a step to one unit: a remainder of length 4 gives 0.25, one of length 0.3 is taken
    // whole.
    double s = len >= 1 ? 1 / len : 1;
    vec3 step = rem * s;
    // Stop where the sphere first touches a face it has not met yet.
    std::list<const CollFace*> ahead;
    if (m_world->find_collisions(m_pos + step, rad, m.exclude, &ahead)) {
        // Ten halvings bring the gap under a thousandth of the step. The upper end is the one
        // used, because it still touches a face and respond must find that contact.
        double lo = 0, hi = s, eps = 0.001 * s;
        while (hi - lo > eps) {
            double mid = 0.5 * (lo + hi);
            vec3 probe = m_pos + rem * mid;
            bool touching = false;
            for (const CollFace* face : ahead)
                if (touches(face, probe, rad)) {
                    touching = true;
                    break;
                }
            (touching ? hi : lo) = mid;
        }
        step = rem * hi;
    }
    return step;
}

void Object::respond(double dt, double rad, Motion* m)
{
    std::list<const CollFace*> contacts;
    m_world->find_collisions(m_pos, rad, m->exclude, &contacts);
    for (const CollFace* face : contacts) {
        vec3 w;
        if (!face->sphere_contact(m_pos, &w, rad))
            NOXA_CHECK(0);
        // A face is answered once per advance; from here on sweep no longer stops at it.
        m->exclude.insert(face);
        double j = std::sqrt(length_sq(w));
        // A centre exactly on the face gives no direction to respond in;
        // the face still counts as answered.
        if (j == 0)
            continue;
        vec3 n = w * (1 / j);

        // Drops the part of the remaining motion that runs into the face, so the rest slides along
        // it: (3, -2, 0) on a floor becomes (3, 0, 0).
        double d = dot(m->rem, n);
        if (d < 0)
            m->rem = m->rem - n * d;

        double vn = dot(m_velocity, n);
        if (vn < 1e-4 && !m->friction_done) {
            m_velocity = m_velocity - m_velocity * (5 * dt);
            m->friction_done = true;
            vn = dot(m_velocity, n);
        }
        // Takes away slightly more than the inward speed: a vn of -2 becomes 0.2, a small bounce.
        if (vn < 0)
            m_velocity = m_velocity - n * (1.1 * vn);
        // Pushes outwards in proportion to the overlap: radius 1, distance 0.9 and dt 0.01 add a
        // speed of 0.1.
        m_velocity = m_velocity + n * ((rad - j) * 100 * dt);
        if (n.y > 0.2)
            m_on_ground = true;
    }
}

void Object::advance(double dt, double rad)
{
    NOXA_CHECK(m_world != __null);
    if (m_model)
        m_world->register_obj(this, m_center, m_model->m_radius, false);

    m_on_ground = false;
    Motion m;
    // Fixed from the starting velocity. respond trims this remainder separately, and its changes
    // to the velocity move the object from the next call on.
    m.rem = m_velocity * dt;
    // The body runs at most 50 times, so with steps of up to one unit a single call covers no more
    // than about 50 units.
    for (int passes = MAX_PASSES + 1; --passes > 0;) {
        if (length_sq(m.rem) <= 1e-12)
            break;
        vec3 step = sweep(m, rad);
        m_pos = m_pos + step;
        m.rem = m.rem - step;
        respond(dt, rad, &m);
    }

    if (m_model) {
        m_center = world_center();
        m_world->register_obj(this, m_center, m_model->m_radius, true);
    }
    update_lights();
}
