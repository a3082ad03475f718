#include <Tessara/actions/SoAction.h>
#include <Tessara/nodes/SoFaceSet.h>

#include "nodes/shapes/SoFaceEmitter.h"
#include "nodes/shapes/SoVertexRuns.h"

SO_NODE_SOURCE(SoFaceSet, SoVertexShape)

SoFaceSet::SoFaceSet() {
    SO_NODE_CONSTRUCTOR(SoFaceSet);
    addField("numVertices", numVertices);
}

SoFaceSet::~SoFaceSet() = default;

void SoFaceSet::generatePrimitives(SoAction* action) {
    if (numVertices.getNum() == 0) return;
    SoState* state = action->getState();
    SoShapeProblems problems("SoFaceSet", "SoFaceSet::generatePrimitives");
    SoVertexData data(state, nullptr, nullptr);
    chooseNormals(state, data, true);
    SoFaceEmitter emitter(this, action, data, problems, "face");

    std::vector<SoCorner> corners;
    SoVertexRuns runs(numVertices, data.numCoords, &problems, "face");
    while (runs.next()) {
        if (!runs.isValid()) continue;
        runs.fillCorners(corners);
        emitter.polygon(runs.getIndex(), runs.getIndex(), corners.data(), runs.getLength());
    }
}

void SoFaceSet::countPrimitives(int numCoords, SoShapeCounts& counts) const {
    SoVertexRuns::count(numVertices, numCoords, counts);
}

void SoFaceSet::buildFaceList(int numCoords, std::vector<int32_t>& corners,
                              std::vector<int32_t>& starts) const {
    corners.clear();
    starts.assign(1, 0);
    SoVertexRuns runs(numVertices, numCoords, nullptr, "face");
    while (runs.next()) {
        for (int i = 0; i < runs.getLength(); ++i) corners.push_back(runs.getFirst() + i);
        starts.push_back(static_cast<int32_t>(corners.size()));
    }
}

void SoFaceSet::computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) {
    SoVertexRuns::computeBBox(numVertices, action, box, center);
}
