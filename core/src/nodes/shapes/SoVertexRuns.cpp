#include "nodes/shapes/SoVertexRuns.h"

#include <Tessara/actions/SoAction.h>
#include <Tessara/elements/SoCoordinateElement.h>

#include "nodes/shapes/SoFaceEmitter.h"
#include "nodes/shapes/SoShapeBox.h"
#include "nodes/shapes/SoShapeProblems.h"
#include "nodes/shapes/SoVertexData.h"

SoVertexRuns::SoVertexRuns(const SoMFInt32& numVertices, int numCoords, SoShapeProblems* problems,
                           const char* noun)
    : numVertices_(numVertices),
      numCoords_(numCoords < 0 ? 0 : numCoords),
      problems_(problems),
      noun_(noun) {}

bool SoVertexRuns::next() {
    if (index_ >= numVertices_.getNum()) return false;
    const int k = index_++;
    const int asked = numVertices_[k];
    const int remaining = numCoords_ - next_;
    first_ = next_;
    valid_ = true;
    if (asked == -1) {
        length_ = remaining;
    } else if (asked < 0) {
        if (problems_)
            problems_->note("%s %d: vertex count %d is invalid; skipped", noun_, k, asked);
        length_ = 0;
        valid_ = false;
    } else if (asked > remaining) {
        if (problems_)
            problems_->note("%s %d asks for %d vertices but only %d remain; clamped", noun_, k,
                            asked, remaining);
        length_ = remaining;
    } else {
        length_ = asked;
    }
    next_ += length_;
    return true;
}

void SoVertexRuns::fillCorners(std::vector<SoCorner>& corners) const {
    if (static_cast<int>(corners.size()) < length_) corners.resize(static_cast<size_t>(length_));
    // Coordinates are consecutive, so one number serves as index, position and vertex.
    for (int i = 0; i < length_; ++i)
        corners[static_cast<size_t>(i)] = SoCorner{first_ + i, first_ + i, first_ + i, first_ + i};
}

void SoVertexRuns::count(const SoMFInt32& numVertices, int numCoords, SoShapeCounts& counts) {
    counts = SoShapeCounts();
    SoVertexRuns runs(numVertices, numCoords, nullptr, "");
    while (runs.next()) {
        ++counts.faces;
        counts.vertices += runs.getLength();
    }
    counts.parts = counts.faces;
    counts.coordsUsed = counts.vertices;
}

void SoVertexRuns::computeBBox(const SoMFInt32& numVertices, SoAction* action, SbBox3f& box,
                               SbVec3f& center) {
    const SoCoordinateElement* coords = SoCoordinateElement::getInstance(action->getState());
    SoVertexRuns runs(numVertices, coords->getArrayPtr3() ? coords->getNum() : 0, nullptr, "");
    int used = 0;
    while (runs.next()) used += runs.getLength();
    SoShapeBox::addRange(box, coords, 0, used);
    center = SoShapeBox::centerOf(box);
}
