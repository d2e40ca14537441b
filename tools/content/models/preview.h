// Debug pictures of generated models (NOXA_MODELS_PREVIEW=<folder>).
#pragma once

#include "content/models/model_mesh.h"

#include <string>
#include <vector>

namespace models {

// Writes <dir>/<name>.png: three views of the first key frame and, for
// animated models, a row with every key frame seen from the side.
void write_preview(const std::string& dir, const std::string& name, const std::vector<ModelMesh>& frames);

}  // namespace models
