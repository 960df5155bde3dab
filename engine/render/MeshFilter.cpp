#include "engine/render/MeshFilter.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

std::shared_ptr<Mesh> MeshFilter::SharedMesh() {
    if (!_resolved) {
        _resolved = true;
        Engine* engine = Engine::Current();
        _mesh = engine ? engine->GetSystem<RenderSystem>().SharedMesh(_description)
                       : MeshShapes::Build(_description);
        _ownCopy = false;
    }
    return _mesh;
}

// Checked when the template is read, so a misspelt shape is named against its file even in a
// run that never draws it.
std::optional<Component::FieldProblem> MeshFilter::CheckFields() const {
    std::string problem = _description.ShapeProblem();
    if (problem.empty()) return std::nullopt;
    return FieldProblem{"mesh", std::move(problem)};
}

void MeshFilter::SetSharedMesh(std::shared_ptr<eng::Mesh> mesh) {
    _mesh = std::move(mesh);
    _resolved = true;
    _ownCopy = false;
}

Mesh* MeshFilter::Mesh() {
    SharedMesh();
    if (_mesh && !_ownCopy) {
        _mesh = std::make_shared<eng::Mesh>(*_mesh);
        _ownCopy = true;
    }
    return _mesh.get();
}

void MeshFilter::SetDescription(const MeshDescription& description) {
    _description = description;
    _resolved = false;
    _mesh.reset();
    _ownCopy = false;
}

}  // namespace eng
