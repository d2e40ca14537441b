// The model builders: one function per model-table row (or per key frame of a
// character). Builders work in world units; see model_mesh.h.
#pragma once

#include "content/models/model_mesh.h"

#include <string>
#include <vector>

namespace models {

// Builds frame `frame` (0-based) of `count` key frames of the model-table row
// `name`. Throws std::runtime_error for a name no builder knows.
ModelMesh build_model(const std::string& name, int frame, int count);

// Props (props.cpp, food.cpp) and characters (characters.cpp).
bool build_prop(const std::string& name, ModelMesh& m);
bool build_food(const std::string& name, ModelMesh& m);
bool build_character(const std::string& name, int frame, int count, ModelMesh& m);
void build_logo(ModelMesh& m);

// Shared shapes.
void add_screen_quad(ModelMesh& m, V3 center, double w, double h, double tilt);

}  // namespace models
