// Debug pictures of the generated models: a tiny depth-buffered software
// rasteriser with one directional light. Faces seen from behind are drawn in
// magenta, so a wrongly wound face stands out on a closed solid.
#include "content/models/preview.h"

#include "content/common/content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace models {

namespace {

// Picture cell size in pixels; NOXA_MODELS_PREVIEW_CELL overrides it.
int CELL = 256;

// Angles in radians. Yaw 0 looks along -z, so the camera stands on the +z side, and a positive
// pitch looks down on the model.
struct View {
    double yaw, pitch;
};

// Depth starts at 1e30, far beyond the models, so the first triangle to reach a pixel wins;
// untouched pixels keep the dark grey 40.
struct Image {
    int w, h;
    std::vector<uint8_t> rgb;
    std::vector<double> depth;
    Image(int aw, int ah) : w(aw), h(ah), rgb(size_t(aw) * ah * 3, 40), depth(size_t(aw) * ah, 1e30) {}
};

// Projects without perspective into the square cell whose top left corner is (ox, oy). Pixels are
// clamped to that cell, so several views can share one image.
void draw(Image& img, int ox, int oy, const ModelMesh& mesh, View v, V3 center, double radius)
{
    V3 f(-std::sin(v.yaw) * std::cos(v.pitch), -std::sin(v.pitch), -std::cos(v.yaw) * std::cos(v.pitch));
    // This cross product vanishes when looking straight up or down, so pitch has to stay short of
    // a quarter turn.
    V3 r = normalized(cross(f, V3(0, 1, 0)));
    V3 u = cross(r, f);
    // The cell spans 2.3 radii: at 256 pixels the bounding sphere is about 223 wide, which leaves
    // a margin from every angle.
    double s = CELL / (2.3 * radius);
    V3 light = normalized(V3(0.4, 0.8, 0.5));
    for (const Tri& t : mesh.tris()) {
        double sx[3], sy[3], sz[3];
        for (int k = 0; k < 3; ++k) {
            V3 d = t.c[k].pos - center;
            sx[k] = ox + CELL / 2 + dot(d, r) * s;
            sy[k] = oy + CELL / 2 - dot(d, u) * s;
            sz[k] = dot(d, f);
        }
        // The winding decides the facing, not the corner normals, so swapped corners show up even
        // where the normals are right.
        V3 fn = normalized(cross(t.c[1].pos - t.c[0].pos, t.c[2].pos - t.c[0].pos));
        bool front = dot(fn, f) < 0;
        const MeshMaterial& mat = mesh.materials()[t.material];
        double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        // An edge-on triangle has no area to divide by. The sign of the area is kept, because
        // dividing by it makes the weights positive inside for either winding.
        if (std::fabs(area) < 1e-12)
            continue;
        int x0 = std::max(ox, int(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        int x1 = std::min(ox + CELL - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        int y0 = std::max(oy, int(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        int y1 = std::min(oy + CELL - 1, int(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double px = x + 0.5, py = y + 0.5;
                double w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
                double w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
                double w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                double z = w0 * sz[0] + w1 * sz[1] + w2 * sz[2];
                size_t i = size_t(y) * img.w + x;
                // Smaller z is nearer, and negative values are normal since depth is measured from
                // the model's centre. On a tie the face drawn first stays.
                if (z >= img.depth[i])
                    continue;
                img.depth[i] = z;
                double cr = 1, cg = 0, cb = 1;
                if (front) {
                    V3 n = normalized(t.c[0].normal * w0 + t.c[1].normal * w1 + t.c[2].normal * w2);
                    double l = 0.35 + 0.65 * std::max(0.0, dot(n, light));
                    // Textured materials show their u/v as a faint checker.
                    double k = 1;
                    if (!mat.texture.empty()) {
                        double uu = t.c[0].u * w0 + t.c[1].u * w1 + t.c[2].u * w2;
                        double vv = t.c[0].v * w0 + t.c[1].v * w1 + t.c[2].v * w2;
                        // Four squares per texture unit: u 0.3 and v 0.6 give 1 + 2 = 3, which is
                        // odd, so the darker shade.
                        k = ((int(std::floor(uu * 4)) + int(std::floor(vv * 4))) & 1) ? 0.85 : 1.0;
                    }
                    cr = mat.r * l * k, cg = mat.g * l * k, cb = mat.b * l * k;
                }
                img.rgb[i * 3 + 0] = uint8_t(std::min(255.0, cr * 255));
                img.rgb[i * 3 + 1] = uint8_t(std::min(255.0, cg * 255));
                img.rgb[i * 3 + 2] = uint8_t(std::min(255.0, cb * 255));
            }
    }
}

// One box around all key frames, so every picture has the same scale and movement between frames
// stays visible. The lower limit on the radius keeps draw from dividing by zero.
void bounds(const std::vector<ModelMesh>& frames, V3* center, double* radius)
{
    V3 lo(1e30, 1e30, 1e30), hi(-1e30, -1e30, -1e30);
    for (const ModelMesh& m : frames)
        for (const Tri& t : m.tris())
            for (const Corner& c : t.c) {
                lo = V3(std::min(lo.x, c.pos.x), std::min(lo.y, c.pos.y), std::min(lo.z, c.pos.z));
                hi = V3(std::max(hi.x, c.pos.x), std::max(hi.y, c.pos.y), std::max(hi.z, c.pos.z));
            }
    *center = (lo + hi) * 0.5;
    *radius = std::max(1e-3, length(hi - lo) * 0.5);
}

}  // namespace

void write_preview(const std::string& dir, const std::string& name, const std::vector<ModelMesh>& frames)
{
    // Text that is not a number reads as 0 and becomes 64. This has to come before the image is
    // sized from CELL.
    if (const char* cell = std::getenv("NOXA_MODELS_PREVIEW_CELL"))
        CELL = std::max(64, std::min(1024, std::atoi(cell)));
    V3 center;
    double radius;
    bounds(frames, &center, &radius);
    const View views[3] = {{0, 0.15}, {0.8, 0.45}, {M_PI + 0.6, 0.3}};
    // Five key frames at 256 pixels give 5 x 2 cells, 1280 by 512; a single one gives 3 x 1.
    // frames must not be empty, since the views draw frames[0].
    int rows = frames.size() > 1 ? 2 : 1;
    int cols = std::max(3, int(frames.size()));
    Image img(cols * CELL, rows * CELL);
    for (int i = 0; i < 3; ++i)
        draw(img, i * CELL, 0, frames[0], views[i], center, radius);
    if (rows > 1)
        for (size_t f = 0; f < frames.size(); ++f)
            draw(img, int(f) * CELL, CELL, frames[f], {M_PI / 2 + 0.3, 0.1}, center, radius);
    content::write_file(dir, name + ".png", content::encode_png(img.w, img.h, 3, img.rgb.data()));
    // Only magenta that survived the depth test is counted, so back faces hidden behind nearer
    // surfaces do not add to the number.
    size_t backs = 0;
    for (size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        backs += img.rgb[i] == 255 && img.rgb[i + 1] == 0 && img.rgb[i + 2] == 255;
    if (backs)
        std::printf("  %s: %zu pixels show back faces\n", name.c_str(), backs);
    // One file per cell as well, for a closer look.
    if (std::getenv("NOXA_MODELS_PREVIEW_SPLIT")) {
        // Indices 0 to 2 are the views and the rest are key frames, each drawn again into an image
        // of one cell.
        for (int i = 0; i < 3 + (rows > 1 ? int(frames.size()) : 0); ++i) {
            Image one(CELL, CELL);
            if (i < 3)
                draw(one, 0, 0, frames[0], views[i], center, radius);
            else
                draw(one, 0, 0, frames[i - 3], {M_PI / 2 + 0.3, 0.1}, center, radius);
            std::string file = name + (i < 3 ? "_v" + std::to_string(i) : "_f" + std::to_string(i - 3)) + ".png";
            content::write_file(dir, file, content::encode_png(CELL, CELL, 3, one.rgb.data()));
        }
    }
}

}  // namespace models
