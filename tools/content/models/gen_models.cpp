// Content generator: every model of the model table as OBJ + MTL.
//
// Single-frame rows become "<name>" with "<stem>.mtl"; animated rows become
// "<stem>_%06d.obj" for their key-frame numbers, all sharing "<stem>.mtl".
// Setting NOXA_MODELS_PREVIEW to a folder also writes a PNG picture of every
// model there, for looking at the shapes without the game.
#include "content/common/content.h"
#include "content/models/builders.h"
#include "content/models/preview.h"
#include "platform/asset_tables.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace models {

ModelMesh build_model(const std::string& name, int frame, int count)
{
    ModelMesh m;
    if (name == "logo.obj")
        build_logo(m);
    else if (!build_prop(name, m) && !build_food(name, m) && !build_character(name, frame, count, m))
        throw std::runtime_error("no builder for model " + name);
    return m;
}

}  // namespace models

namespace {

std::string stem_of(const std::string& name)
{
    size_t n = name.size();
    return n > 4 && name.compare(n - 4, 4, ".obj") == 0 ? name.substr(0, n - 4) : name;
}

void write_row(const std::string& dir, const ModelRow& row, const char* preview_dir)
{
    std::string stem = stem_of(row.name);
    std::string mtl = stem + ".mtl";
    std::vector<models::ModelMesh> frames;
    for (int i = 0; i < row.frames; ++i)
        frames.push_back(models::build_model(row.name, i, row.frames));
    for (const models::ModelMesh& f : frames)
        if (f.tris().size() != frames[0].tris().size())
            throw std::runtime_error(std::string("key frames differ in face count: ") + row.name);
    content::write_text(dir, mtl, frames[0].mtl_text());
    if (row.frames == 1) {
        content::write_text(dir, row.name, frames[0].obj_text(mtl, row.scale));
    } else {
        for (int i = 0; i < row.frames; ++i) {
            char file[256];
            std::snprintf(file, sizeof file, "%s_%06d.obj", row.name, row.first + i);
            content::write_text(dir, file, frames[i].obj_text(mtl, row.scale));
        }
    }
    std::printf("%-24s %2d frame(s) %5zu triangles\n", row.name, row.frames, frames[0].tris().size());
    const char* only = std::getenv("NOXA_MODELS_PREVIEW_ONLY");
    if (preview_dir && (!only || stem.find(only) != std::string::npos))
        models::write_preview(preview_dir, stem, frames);
}

}  // namespace

// Desk set-ups as the arena places them, to judge sizes side by side: the
// machine at the desk position, a lamp on top, the visitor 10 ahead (+z) and
// 11 lower, the riser with a speaker, and a slab for the party table.
void write_scene_previews(const char* dir)
{
    struct Part {
        const char* model;
        models::V3 at;
    };
    const struct {
        const char* name;
        std::vector<Part> parts;
    } scenes[] = {
        {"scene_pc", {{"pc.obj", {0, 0, 0}}, {"snake.obj", {0, 11, 0}}, {"personsit", {0, -11, 10}},
                      {"table.obj", {0, 0, 0}}, {"speaker1.obj", {0, 13, 0}}}},
        {"scene_laptop", {{"laptop2.obj", {0, 0, 0}}, {"personsit2", {0, -11, 10}}, {"monitor.obj", {10, 0, 0}},
                          {"personsit2lowpoly.obj", {10, -11, 10}}, {"pc2.obj", {-10, 0, 0}},
                          {"snake2.obj", {-10, 8, 0}}}},
        {"scene_oldskool", {{"oldskool1.obj", {0, 0, 0}}, {"amigaguy", {0, -11, 10}}, {"oldskool2.obj", {13, 0, 0}},
                            {"oldskool3.obj", {-13, 0, 0}}}},
    };
    for (const auto& scene : scenes) {
        models::ModelMesh all;
        all.use("party_table", 0.55, 0.45, 0.35);
        all.box(models::V3(-20, -1, -9), models::V3(20, 0, 6));
        all.box(models::V3(-19, -11, -8), models::V3(-18, -1, -7));
        int i = 0;
        for (const Part& p : scene.parts)
            all.append(models::build_model(p.model, 0, 2), p.at, std::to_string(i++) + "_");
        models::write_preview(dir, scene.name, {all});
    }
}

int main(int argc, char** argv)
{
    std::string dir = content::begin(argc, argv, "noxa-gen-models");
    const char* preview = std::getenv("NOXA_MODELS_PREVIEW");
    try {
        if (preview)
            std::filesystem::create_directories(preview);
        for (size_t i = 0; i < MODEL_ROWS; ++i)
            write_row(dir, model_table[i], preview);
        if (preview)
            write_scene_previews(preview);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "noxa-gen-models: %s\n", e.what());
        return 1;
    }
    return 0;
}
