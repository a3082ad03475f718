#pragma once

#include <Tessara/fields/SoFields.h>

#include <vector>

class SoAction;
class SbBox3f;
class SbVec3f;
class SoShapeProblems;
struct SoCorner;
struct SoShapeCounts;

/// Walks the numVertices field of a non-indexed set: run k takes the next numVertices[k]
/// coordinates, -1 meaning all that remain. A run asking for more coordinates than remain is
/// clamped, a negative count other than -1 is invalid; both are reported when a problem
/// collector is given.
class SoVertexRuns {
  public:
    SoVertexRuns(const SoMFInt32& numVertices, int numCoords, SoShapeProblems* problems,
                 const char* noun);

    /// Moves to the next run; false when there is none.
    bool next();
    /// Run number, first coordinate and length of the current run.
    int getIndex() const { return index_ - 1; }
    int getFirst() const { return first_; }
    int getLength() const { return length_; }
    /// False for a run with an invalid count: it is skipped.
    bool isValid() const { return valid_; }
    /// The current run's corners into the first getLength() places of `corners`, which grows
    /// as needed.
    void fillCorners(std::vector<SoCorner>& corners) const;

    /// The counts of a set whose every run is one face or polyline.
    static void count(const SoMFInt32& numVertices, int numCoords, SoShapeCounts& counts);
    /// The box of the coordinates the runs take, from the state's coordinates.
    static void computeBBox(const SoMFInt32& numVertices, SoAction* action, SbBox3f& box,
                            SbVec3f& center);

  private:
    const SoMFInt32& numVertices_;
    int numCoords_;
    SoShapeProblems* problems_;
    const char* noun_;
    int index_ = 0;
    int next_ = 0;  // first coordinate not yet taken
    int first_ = 0;
    int length_ = 0;
    bool valid_ = true;
};
