#!/usr/bin/python3
"""The peer of implicit_bench: the gyroid sampled with numpy on a lattice of CELLS cells a side
over [-LIMIT, LIMIT] on every axis, cut by scikit-image's marching cubes (Lewiner) and written as
a binary STL file, in one process.

    implicit_peer.py CELLS LIMIT OUT
"""
import sys

import numpy as np
from skimage import measure


def main():
    cells, limit, out = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
    axis = np.linspace(-limit, limit, cells + 1)
    x, y, z = np.meshgrid(axis, axis, axis, indexing="ij")
    f = np.sin(x) * np.cos(y) + np.sin(y) * np.cos(z) + np.sin(z) * np.cos(x)
    step = 2 * limit / cells
    verts, faces, _, _ = measure.marching_cubes(
        f, 0.0, spacing=(step, step, step), method="lewiner")
    verts = (verts - limit).astype(np.float32)
    corners = verts[faces]
    normals = np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
    lengths = np.linalg.norm(normals, axis=1, keepdims=True)
    normals = np.divide(normals, lengths, out=np.zeros_like(normals), where=lengths > 0)
    facet = np.dtype([("normal", "<f4", 3), ("corners", "<f4", (3, 3)), ("attributes", "<u2")])
    data = np.empty(len(faces), dtype=facet)
    data["normal"] = normals
    data["corners"] = corners
    data["attributes"] = 0
    with open(out, "wb") as stl:
        stl.write(b"implicit_peer".ljust(80, b" "))
        stl.write(np.uint32(len(faces)).tobytes())
        data.tofile(stl)


if __name__ == "__main__":
    main()
