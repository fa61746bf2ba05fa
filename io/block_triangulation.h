#pragma once
// One graph's triangles made on several threads, for a sink that reads triangles alone (see
// TriangleBlocks): the cell rows are cut into blocks whose size the columns alone set, and a
// pipeline of oneTBB's hands the blocks out in order, walks each block's rows (with the rows
// about them that its normals read) and triangulates them into a slot of the sink's on any
// thread, and takes the blocks into the file in order. The triangles are those that one
// triangulator walked over the whole grid hands out, whatever the number of threads; the memory
// grows with the columns and the threads, not with the rows.

#include "io/mesh_triangles.h"
#include "io/welded_triangulator.h"
#include "plot/mesh.h"

namespace zrt {

class ThreadPool;

// How the blocks are triangulated: welded by io/welded_triangulator.h, or the grid as it is
// (io/mesh_triangles.h) when weld is null.
struct BlockTriangulation {
    MeshPlacement placement;
    bool colours = false;
    const WeldedGrid* weld = nullptr;
    double thickness = 0;
    bool turnOver = false;
};

// Walks grid over graph with its programs on pool and hands its triangles to blocks; OutOfMemory
// when the walk's memory or the blocks' cannot be had. A file that fails ends the walk.
WalkResult triangulateInBlocks(TriangleBlocks& blocks, const Graph& graph,
                               const CompiledGraph& programs, const MeshGrid& grid,
                               const BlockTriangulation& how, ThreadPool& pool);

}  // namespace zrt
