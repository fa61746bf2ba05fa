"""Reads a DXF file with ezdxf and checks what the export should have put in it.

usage: dxf_read_back.py FILE CHECK...
  faces:LAYER=N      N 3DFACE entities on LAYER (and 3DFACEs on no layer that is not named)
  vertices:LAYER=N   N polyline vertices on LAYER in all
  first=x,y,z,...    the corners of the first 3DFACE, twelve numbers
  area=A             the 3DFACEs, each as its triangles 1 2 3 and 1 3 4, cover A (to a part in
                     a hundred thousand; ezdxf reads a face whose fourth corner is its third as
                     the triangle 1 2 3)
Exits 0 when every check holds, 1 with the reasons otherwise.
"""
import sys

import ezdxf
import numpy as np


def main(argv):
    doc = ezdxf.readfile(argv[1])
    entities = list(doc.modelspace())
    faces = [e for e in entities if e.dxftype() == "3DFACE"]
    problems = []
    face_layers = set()
    for check in argv[2:]:
        if check.startswith("faces:") or check.startswith("vertices:"):
            kind, rest = check.split(":", 1)
            layer, expected = rest.rsplit("=", 1)
            if kind == "faces":
                face_layers.add(layer)
                got = sum(1 for e in faces if e.dxf.layer == layer)
            else:
                got = sum(len(list(e.vertices)) for e in entities
                          if e.dxftype() == "POLYLINE" and e.dxf.layer == layer)
            if got != int(expected):
                problems.append("%s on %s: %d, expected %s" % (kind, layer, got, expected))
        elif check.startswith("first="):
            expected = [float(x) for x in check[len("first="):].split(",")]
            if not faces:
                problems.append("no 3DFACE")
                continue
            got = [c for vertex in faces[0].wcs_vertices() for c in vertex]
            if len(got) != 12 or any(abs(a - b) > 1e-9 for a, b in zip(got, expected)):
                problems.append("first face %s, expected %s" % (got, expected))
        elif check.startswith("area="):
            expected = float(check[len("area="):])
            got = 0.0
            for face in faces:
                # ezdxf gives a face whose fourth corner is its third as three corners.
                corners = [np.array(v, dtype=float) for v in face.wcs_vertices()]
                a = corners[0]
                for b, c in zip(corners[1:], corners[2:]):
                    got += np.linalg.norm(np.cross(b - a, c - a)) / 2
            if abs(got - expected) > 1e-5 * abs(expected):
                problems.append("area %.9g, expected %.9g" % (got, expected))
        else:
            problems.append("unknown check " + check)
    stray = {e.dxf.layer for e in faces} - face_layers
    if face_layers and stray:
        problems.append("faces on unexpected layers %s" % sorted(stray))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
