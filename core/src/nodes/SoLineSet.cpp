#include <Tessara/actions/SoAction.h>
#include <Tessara/nodes/SoLineSet.h>

#include "nodes/shapes/SoFaceEmitter.h"
#include "nodes/shapes/SoVertexRuns.h"

SO_NODE_SOURCE(SoLineSet, SoVertexShape)

SoLineSet::SoLineSet() {
    SO_NODE_CONSTRUCTOR(SoLineSet);
    addField("numVertices", numVertices);
}

SoLineSet::~SoLineSet() = default;

void SoLineSet::generatePrimitives(SoAction* action) {
    if (numVertices.getNum() == 0) return;
    SoState* state = action->getState();
    SoShapeProblems problems("SoLineSet", "SoLineSet::generatePrimitives");
    SoVertexData data(state, nullptr, nullptr);
    chooseNormals(state, data, false);
    SoFaceEmitter emitter(this, action, data, problems, "line");

    std::vector<SoCorner> corners;
    SoVertexRuns runs(numVertices, data.numCoords, &problems, "line");
    int segment = 0;
    while (runs.next()) {
        if (!runs.isValid()) continue;
        runs.fillCorners(corners);
        emitter.polyline(runs.getIndex(), corners.data(), runs.getLength(), segment);
    }
}

void SoLineSet::countPrimitives(int numCoords, SoShapeCounts& counts) const {
    SoVertexRuns::count(numVertices, numCoords, counts);
}

void SoLineSet::computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) {
    SoVertexRuns::computeBBox(numVertices, action, box, center);
}
