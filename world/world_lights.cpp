// Lights, cameras, visibility and the drawing walk of a world.
#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "world/world_local.h"

// Turns emissive surfaces into lights filed in the leaves of the world's BSP tree, and draws that
// tree from a camera. The leaves within a light's reach hold a pointer to it, so a light is taken
// out under its old values and filed again under the new ones. Drawing skips boxes outside the
// frustum and, in lit passes, loads a leaf's strongest lights before its geometry and objects.
// This counter numbers the walks, so that an object filed in several leaves is accepted just once
// per walk.
size_t frame_counter = 0;

namespace {

// Beyond this squared distance from the eye (100 units) the low-detail model is drawn.
const double LOWPOLY_DISTANCE_SQ = 10000;

bool draws_unlit(int flags) { return (flags & (DRAW_GLOW | DRAW_SHADOW)) != 0; }

}  // namespace

// ---- lights ----

void Light::set_color(const Color& c) { m_color = c; }

void Light::set_world(World* w)
{
    if (w == m_world)
        return;
    if (m_world)
        m_world->register_light(this, false);
    m_world = w;
    if (w)
        w->register_light(this, true);
}

// Removal finds the light's leaves again from the stored position and brightness, so it has to
// come before the change; otherwise register_light would search other leaves and fail its check.
// While in a world the brightness must be positive, because the reach derived from it is checked
// too.
void Light::set_brightness(double b)
{
    if (b == m_brightness)
        return;
    if (m_world)
        m_world->register_light(this, false);
    m_brightness = b;
    if (m_world)
        m_world->register_light(this, true);
}

void Light::set_position(const vec3& p)
{
    if (length_sq(p - m_pos) < 1e-8)
        return;
    if (m_world)
        m_world->register_light(this, false);
    m_pos = p;
    if (m_world)
        m_world->register_light(this, true);
}

void Light::program(int n) const
{
    NOXA_CHECK(m_world != __null);
    set_light(n, m_pos, m_color, m_brightness);
}

double light_relevance(const Light& light, const vec3& center)
{
    // With brightness 2 the reach is 500, so a light 125 units away scores 0.75 and one 600 units
    // away scores -0.2.
    return 1 - std::sqrt(length_sq(light.m_pos - center)) / (LIGHT_REACH * light.m_brightness);
}

size_t prepare_leaf_lights(World::Tree* leaf)
{
    std::vector<Light*>& lights = leaf->remote_lights;
    // Adding a light clears the flag, while removing one leaves the order intact. The quality
    // limit is applied after this block, so a change of quality needs no new sort.
    if (!leaf->lights_sorted) {
        std::vector<std::pair<double, Light*>> ranked;
        ranked.reserve(lights.size());
        for (Light* light : lights)
            ranked.push_back({light_relevance(*light, leaf->model.m_center), light});
        std::sort(ranked.begin(), ranked.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t k = 0; k < ranked.size(); k++)
            lights[k] = ranked[k].second;
        leaf->lights_sorted = true;
    }
    size_t n = std::min(lights.size(), MAX_LIGHTS);
    if (quality == 0)
        n = std::min(n, LOW_QUALITY_LIGHTS);
    return n;
}

void World::create_lights()
{
    std::deque<Tree*> work = {&m_root};
    while (!work.empty()) {
        Tree* node = work.front();
        work.pop_front();
        for (const EmissiveBatch& batch : node->model.emissive_batches()) {
            node->lights.emplace_back();
            Light& light = node->lights.back();
            light.m_color = batch.material->light_color;
            light.set_brightness(batch.material->emission);
            light.set_position(batch.center);
            // The world is set last so that the light is filed once, with its final position and
            // reach.
            light.set_world(this);
        }
        for (Tree* child : node->children)
            if (child)
                work.push_back(child);
    }
}

// Pairs lights with batches by order and reuses them: with three batches and five lights, three
// are updated and two are removed. Without a world, a model or the lit flag the batch list stays
// empty, so the last loop removes every light.
void Object::update_lights()
{
    std::list<EmissiveBatch> batches;
    if (m_world && m_model && m_lit) {
        if (!m_material_name.empty() && m_material) {
            if (Material* target = m_model->get_material(m_material_name.c_str()))
                *target = *m_material;
        }
        batches = m_model->emissive_batches();
    }

    auto light = m_lights.begin();
    for (const EmissiveBatch& batch : batches) {
        if (light == m_lights.end())
            light = m_lights.emplace(m_lights.end());
        light->m_color = batch.material->light_color;
        light->set_position(m_pos + m_offset + m_orientation.to_world(batch.center));
        light->set_brightness(batch.material->emission);
        light->set_world(m_world);
        ++light;
    }
    while (light != m_lights.end()) {
        // The leaves hold plain pointers, so the light must leave its world before it is
        // destroyed.
        light->set_world(nullptr);
        light = m_lights.erase(light);
    }
}

// ---- cameras ----

void Camera::update_frustum(double sx, double sy, double far)
{
    const vec3& f = orientation.forward;
    const vec3& r = orientation.right;
    const vec3& u = orientation.up;
    planes[0].normal = normalize(f * sx + r);
    planes[1].normal = normalize(f * sx - r);
    planes[2].normal = normalize(f * sy + u);
    planes[3].normal = normalize(f * sy - u);
    planes[4].normal = {-f.x, -f.y, -f.z};
    for (Plane& plane : planes)
        plane.dist = dot(plane.normal, pos);
    planes[4].dist -= far;
}

bool Camera::sphere_outside(const vec3& center, double rad) const
{
    for (const Plane& plane : planes)
        if (plane.dist - rad > dot(plane.normal, center))
            return true;
    return false;
}

bool Camera::box_outside(const vec3& min, const vec3& max) const
{
    for (const Plane& plane : planes) {
        const vec3& n = plane.normal;
        // The corner furthest along the normal; if even this one lies behind the plane, so does
        // the whole box. A normal of (-0.6, 0.8, 0) picks min.x and max.y.
        vec3 far_corner = {n.x > 0 ? max.x : min.x, n.y > 0 ? max.y : min.y, n.z > 0 ? max.z : min.z};
        if (plane.dist > dot(n, far_corner))
            return true;
    }
    return false;
}

// ---- visibility and drawing ----

bool Object::visible(const Camera& camera, size_t frame)
{
    NOXA_CHECK(m_world != __null && m_model != __null);
    if (m_visible_frame == frame)
        return false;
    m_visible_frame = frame;
    return !camera.sphere_outside(m_center, m_model->m_radius);
}

void Object::render(const Camera& camera, int flags, size_t frame, const Color& ambient)
{
    if (!visible(camera, frame))
        return;
    if (m_lit)
        flags |= DRAW_EMISSIVE;

    vec3 origin = m_pos + m_offset;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(origin.x, origin.y, origin.z);
    m_orientation.gl_mult();

    const Model* model = m_model;
    if (length_sq(origin - camera.pos) > LOWPOLY_DISTANCE_SQ && m_lowpoly)
        model = m_lowpoly;
    if (!m_material_name.empty() && m_material) {
        if (Material* target = model->get_material(m_material_name.c_str()))
            *target = *m_material;
    }
    model->render(flags, m_time, ambient);
}

void World::render_tree(const World::Tree* node, const Camera& camera, int flags)
{
    if (!node) {
        node = &m_root;
        frame_counter++;
    }
    if (camera.box_outside(node->min, node->max))
        return;

    if (!node->is_leaf()) {
        int near = dot(node->plane.normal, camera.pos) > node->plane.dist ? 1 : 0;
        // Opaque passes go from near to far, transparent ones from far to near so that they blend
        // over what lies behind. With the camera on side 1 the orders are 1, 0 and 0, 1.
        int first = flags & DRAW_TRANSPARENT ? 1 - near : near;
        // A null child must be skipped: passed on, it would restart the walk at the root.
        for (int side : {first, 1 - first})
            if (node->children[side])
                render_tree(node->children[side], camera, flags);
        return;
    }

    // The tree is this world's own; only the leaf's light order changes here.
    Tree* leaf = const_cast<Tree*>(node);
    // Lit passes open a rendering block per leaf, because the lights differ; an object gets those
    // of the first leaf that reaches it. Unlit passes run inside the single block opened by
    // World::render.
    bool lit = !draws_unlit(flags);
    if (lit) {
        size_t n = prepare_leaf_lights(leaf);
        begin_rendering(n, flags, {0, 0, 0});
        for (size_t k = 0; k < n; k++)
            leaf->remote_lights[k]->program(int(k));
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    leaf->model.render(flags | DRAW_EMISSIVE, 0, m_ambient);
    for (Object* obj : leaf->objects)
        obj->render(camera, flags, frame_counter, m_ambient);
    if (lit)
        end_rendering();
}

void World::render(const Camera& camera, int flags)
{
    if (draws_unlit(flags)) {
        begin_rendering(0, flags, camera.pos);
        render_tree(nullptr, camera, flags);
        end_rendering();
    } else {
        render_tree(nullptr, camera, flags);
    }
}

void World::visible_objects(const Camera& camera, std::unordered_set<Object*>& set)
{
    frame_counter++;
    std::deque<const Tree*> work = {&m_root};
    while (!work.empty()) {
        const Tree* node = work.front();
        work.pop_front();
        if (camera.box_outside(node->min, node->max))
            continue;
        for (Object* obj : node->objects) {
            if (!obj->visible(camera, frame_counter))
                continue;
            vec3 c = obj->m_pos + obj->m_offset + obj->m_orientation.to_world(obj->m_model->m_center);
            // With t at 1 the ray ends at the object's centre, so the centre alone decides. A hit
            // shortens t, so later hits must be nearer; a wall leaves hit null and therefore
            // blocks too, while meeting the object itself first counts as seen.
            double t = 1;
            Object* hit = nullptr;
            bool blocked = raytrace(camera.pos, c - camera.pos, &t, nullptr, &hit) && hit != obj;
            if (!blocked)
                set.insert(obj);
        }
        for (const Tree* child : node->children)
            if (child)
                work.push_back(child);
    }
}
