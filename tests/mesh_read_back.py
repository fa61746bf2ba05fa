"""Reads an STL, OBJ, PLY, glTF or 3MF file with meshio (not glTF or 3MF) and with assimp, and
checks what the export should have put in it.

usage: mesh_read_back.py FILE CHECK...
  triangles=N    both readers find N triangles (and nothing else)
  vertices=N     meshio finds N vertices, and assimp's raw import N different ones (position,
                 normal, colour), since it gives each corner of an OBJ face a vertex of its own
                 (OBJ and PLY; STL shares none)
  unit           every normal has unit length
  facing=x,y,z   every normal and every triangle's winding points along (x, y, z)
  outward        ... away from the origin (a sphere about it)
  inward         ... toward the origin
  torus=R        ... away from the circle of radius R about the z axis
  colour=r,g,b   every vertex has this 8-bit colour (OBJ and PLY)
  linear=r,g,b   every vertex has this colour from 0 to 1 as read, to within 0.001 (glTF's
                 linear light)
  agree          every corner's normal points to the side its triangle faces
  zmap=FILE      every vertex has the colour of a map by z over the vertices' own z extent:
                 FILE holds the map's 256 entries, a line of 8-bit "r g b" each, and a vertex
                 at a fraction f of the extent takes entry floor(256 f) (or a neighbour, for
                 rounding at the steps)
  closed         every edge, its corners taken by position, is in exactly two triangles, once
                 in each direction, and no triangle has two corners at one position
  volume=V       the volume inside the triangles (positive when they face outward) is within
                 3% of V
  slivers=0      no triangle has an area below a millionth of its longest edge squared
  longest=N      the longest side of the bounds is N (to a part in a million)
  parts=N        the triangles fall into N pieces, joined where they share a corner's position
  meshes=N       assimp reads N meshes (one for each graph in OBJ, glTF and 3MF)
meshio reads an OBJ file only with as many "vt" lines as "v" lines; for one with a "vt" per
corner (--uv) the checks take assimp's reading alone.
Exits 0 when every check holds, 1 with the reasons otherwise.
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import meshio
import numpy as np


class Reading:
    """What one reader made of the file."""

    def __init__(self, name, points, triangles, normals, colours, other_cells=0, light=None,
                 meshes=None):
        self.name = name
        self.points = points
        self.triangles = triangles
        self.normals = normals  # one per point, or None
        self.colours = colours  # 8-bit, one per point, or None
        self.other_cells = other_cells
        self.light = light  # from 0 to 1 as read, one per point, or None
        self.meshes = meshes  # how many the reader keeps apart, or None


def read_meshio(path):
    kind = os.path.splitext(path)[1].lower()
    if kind in (".glb", ".3mf"):
        return None
    if kind == ".obj":
        with open(path) as f:
            lines = f.read().splitlines()
        textures = sum(l.startswith("vt ") for l in lines)
        if textures and textures != sum(l.startswith("v ") for l in lines):
            return None
    mesh = meshio.read(path)
    triangles = [c.data for c in mesh.cells if c.type == "triangle"]
    triangles = np.concatenate(triangles) if triangles else np.zeros((0, 3), dtype=int)
    other = sum(len(c.data) for c in mesh.cells if c.type != "triangle")
    points = np.asarray(mesh.points, dtype=float)
    normals = colours = None
    if kind == ".obj":
        # The colours of "v x y z r g b" come as three more columns of the points.
        if points.shape[1] == 6:
            colours = np.rint(points[:, 3:6] * 255)
        points = points[:, :3]
        normals = mesh.point_data.get("obj:vn")
    elif kind == ".ply":
        data = mesh.point_data
        normals = np.column_stack([data["nx"], data["ny"], data["nz"]])
        # This meshio gives uchar properties as signed bytes.
        colours = np.column_stack([data["red"], data["green"], data["blue"]]).astype(int) % 256
    return Reading("meshio", points, triangles, normals, colours, other)


def numbers(element, columns):
    return np.array([float(x) for x in element.text.split()]).reshape(-1, columns)


def read_assimp(path):
    """assimp's raw import as its XML dump gives it; every corner may be a vertex of its own."""
    with tempfile.TemporaryDirectory() as folder:
        dump = os.path.join(folder, "dump.xml")
        subprocess.run(["assimp", "dump", path, dump, "-x"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        root = ET.parse(dump).getroot()
    points, triangles, normals, colours, light, other = [], [], [], [], [], 0
    for mesh in root.iter("Mesh"):
        base = sum(len(p) for p in points)
        points.append(numbers(mesh.find("Positions"), 3))
        n = mesh.find("Normals")
        normals.append(numbers(n, 3) if n is not None else None)
        c = mesh.find("Colors")
        light.append(numbers(c, 4)[:, :3] if c is not None else None)
        colours.append(np.rint(light[-1] * 255) if c is not None else None)
        for face in mesh.iter("Face"):
            corners = [int(x) + base for x in face.text.split()]
            if len(corners) == 3:
                triangles.append(corners)
            else:
                other += 1
    if not points:
        return Reading("assimp", np.zeros((0, 3)), np.zeros((0, 3), dtype=int), None, None)
    joined = lambda parts: None if any(p is None for p in parts) else np.concatenate(parts)
    return Reading("assimp", np.concatenate(points), np.array(triangles, dtype=int).reshape(-1, 3),
                   joined(normals), joined(colours), other, joined(light), len(points))


def assimp_faces(path):
    """Faces as `assimp info` counts them after its usual post-processing."""
    out = subprocess.run(["assimp", "info", path], check=True, capture_output=True,
                         text=True).stdout
    return int(re.search(r"^Faces:\s+(\d+)", out, re.M).group(1))


def distinct_vertices(r):
    columns = [r.points] + [a for a in (r.normals, r.colours) if a is not None]
    return len(np.unique(np.column_stack(columns), axis=0)) if len(r.points) else 0


def direction_check(check):
    """The direction a normal at point p should have, for a check; None if not one."""
    if check.startswith("facing="):
        d = np.array([float(x) for x in check[len("facing="):].split(",")])
        return lambda p: np.broadcast_to(d, p.shape)
    if check == "outward":
        return lambda p: p
    if check == "inward":
        return lambda p: -p
    if check.startswith("torus="):
        radius = float(check[len("torus="):])

        def away(p):
            ring = p.copy()
            ring[:, 2] = 0
            ring *= radius / np.linalg.norm(ring, axis=1, keepdims=True)
            return p - ring
        return away
    return None


def parts(r):
    """The pieces of the triangles, two joined where they have a corner at one position."""
    _, ids = np.unique(r.points, axis=0, return_inverse=True)
    t = ids.reshape(-1)[r.triangles]
    parent = list(range(int(ids.max()) + 1 if len(ids) else 0))

    def root(a):
        while parent[a] != a:
            parent[a] = parent[parent[a]]
            a = parent[a]
        return a
    for a, b, c in t.tolist():
        for x, y in ((a, b), (b, c)):
            rx, ry = root(x), root(y)
            if rx != ry:
                parent[rx] = ry
    return len({root(int(a)) for a in np.unique(t)})


def solid_problems(r, key, value):
    """What is wrong with reading r for one of the checks of a solid."""
    corners = r.points[r.triangles]
    if key == "longest":
        side = np.max(np.ptp(r.points[np.unique(r.triangles)], axis=0))
        return [] if abs(side - float(value)) <= 1e-6 * float(value) else [
            "longest side %.9g, expected %s" % (side, value)]
    if key == "volume":
        volume = np.einsum("ij,ij->i", corners[:, 0],
                           np.cross(corners[:, 1], corners[:, 2])).sum() / 6
        return [] if abs(volume - float(value)) <= 0.03 * abs(float(value)) else [
            "volume %.6g, expected %s" % (volume, value)]
    if key == "slivers":
        edges = np.stack([corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 1],
                          corners[:, 0] - corners[:, 2]], axis=1)
        longest = np.max(np.linalg.norm(edges, axis=2), axis=1)
        area = np.linalg.norm(np.cross(edges[:, 0], -edges[:, 2]), axis=1) / 2
        thin = int(np.sum(area < 1e-6 * longest ** 2))
        return [] if thin == int(value) else ["%d slivers, expected %s" % (thin, value)]
    # Corners are one point where their positions are equal, whichever vertex they come from.
    _, ids = np.unique(r.points, axis=0, return_inverse=True)
    t = ids.reshape(-1)[r.triangles]
    problems = []
    collapsed = int(np.sum((t[:, 0] == t[:, 1]) | (t[:, 1] == t[:, 2]) | (t[:, 0] == t[:, 2])))
    if collapsed:
        problems.append("%d triangles with two corners at one position" % collapsed)
    directed = {}
    for a, b, c in t.tolist():
        for edge in ((a, b), (b, c), (c, a)):
            directed[edge] = directed.get(edge, 0) + 1
    wrong = sum(1 for (a, b), n in directed.items() if n != 1 or directed.get((b, a)) != 1)
    if wrong:
        problems.append("%d edges not shared by two triangles once each way" % wrong)
    return problems


def main(argv):
    path = argv[1]
    kind = os.path.splitext(path)[1].lower()
    readings = [r for r in (read_meshio(path), read_assimp(path)) if r is not None]
    info_faces = assimp_faces(path)
    problems = []
    for check in argv[2:]:
        key, _, value = check.partition("=")
        direction = direction_check(check)
        if key == "triangles":
            for r in readings:
                if len(r.triangles) != int(value) or r.other_cells:
                    problems.append("%s: %d triangles and %d other cells, expected %s"
                                    % (r.name, len(r.triangles), r.other_cells, value))
            if info_faces != int(value):
                problems.append("assimp info: %d faces, expected %s" % (info_faces, value))
        elif key == "vertices":
            got = {r.name: len(r.points) if r.name == "meshio" else distinct_vertices(r)
                   for r in readings}
            for name, n in got.items():
                if n != int(value):
                    problems.append("%s: %d vertices, expected %s" % (name, n, value))
        elif key == "unit":
            for r in readings:
                if r.normals is None:
                    if kind != ".stl" or r.name == "assimp":
                        problems.append("%s: no normals" % r.name)
                    continue
                lengths = np.linalg.norm(r.normals, axis=1)
                if len(lengths) and np.max(np.abs(lengths - 1)) > 1e-5:
                    problems.append("%s: normal lengths from %g to %g"
                                    % (r.name, lengths.min(), lengths.max()))
        elif direction is not None:
            for r in readings:
                if r.normals is not None and len(r.normals):
                    wrong = np.sum(np.einsum("ij,ij->i", r.normals, direction(r.points)) <= 0)
                    if wrong:
                        problems.append("%s: %d normals not %s" % (r.name, wrong, check))
                if len(r.triangles):
                    a, b, c = (r.points[r.triangles[:, i]] for i in range(3))
                    winding = np.cross(b - a, c - a)
                    centre = (a + b + c) / 3
                    wrong = np.sum(np.einsum("ij,ij->i", winding, direction(centre)) <= 0)
                    if wrong:
                        problems.append("%s: %d triangles not wound %s" % (r.name, wrong, check))
        elif key == "colour":
            expected = np.array([float(x) for x in value.split(",")])
            for r in readings:
                if r.colours is None:
                    problems.append("%s: no colours" % r.name)
                elif len(r.colours) and np.any(r.colours != expected):
                    wrong = r.colours[np.any(r.colours != expected, axis=1)]
                    problems.append("%s: %d colours such as %s, expected %s"
                                    % (r.name, len(wrong), wrong[0].tolist(), value))
        elif key == "linear":
            expected = np.array([float(x) for x in value.split(",")])
            for r in readings:
                if r.light is None:
                    if r.name == "assimp":
                        problems.append("%s: no colours" % r.name)
                    continue
                wrong = np.sum(np.any(np.abs(r.light - expected) > 0.001, axis=1))
                if wrong:
                    problems.append("%s: %d colours such as %s, expected %s"
                                    % (r.name, wrong, r.light[0].tolist(), value))
        elif key == "agree":
            for r in readings:
                if r.normals is None:
                    continue
                a, b, c = (r.points[r.triangles[:, i]] for i in range(3))
                facing = np.cross(b - a, c - a)
                dots = [np.einsum("ij,ij->i", r.normals[r.triangles[:, i]], facing)
                        for i in range(3)]
                # A triangle without an area faces no way.
                flat = np.linalg.norm(facing, axis=1) == 0
                against = int(sum(np.sum((d <= 0) & ~flat) for d in dots))
                if against:
                    problems.append("%s: %d corners whose normal points against their face"
                                    % (r.name, against))
        elif key == "zmap":
            table = np.loadtxt(value).reshape(-1, 3)
            for r in readings:
                if r.colours is None or not len(r.points):
                    problems.append("%s: no colours" % r.name)
                    continue
                z = r.points[:, 2]
                fraction = (z - z.min()) / (z.max() - z.min())
                index = np.clip((fraction * 256).astype(int), 0, 255)
                near = [np.all(r.colours == table[np.clip(index + d, 0, 255)], axis=1)
                        for d in (-1, 0, 1)]
                wrong = ~(near[0] | near[1] | near[2])
                if np.any(wrong):
                    at = np.argmax(wrong)
                    problems.append("%s: %d colours off the map such as %s at %g, expected %s"
                                    % (r.name, np.sum(wrong), r.colours[at].tolist(),
                                       fraction[at], table[index[at]].tolist()))
        elif key == "parts":
            for r in readings:
                if parts(r) != int(value):
                    problems.append("%s: %d parts, expected %s" % (r.name, parts(r), value))
        elif key == "meshes":
            got = [r.meshes for r in readings if r.meshes is not None]
            if got != [int(value)]:
                problems.append("assimp: %s meshes, expected %s" % (got, value))
        elif key in ("closed", "volume", "slivers", "longest"):
            for r in readings:
                problems += ["%s: %s" % (r.name, p) for p in solid_problems(r, key, value)]
        else:
            problems.append("unknown check " + check)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
