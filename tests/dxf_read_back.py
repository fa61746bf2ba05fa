"""Reads a DXF file with ezdxf and checks what the export should have put in it.

usage: dxf_read_back.py FILE CHECK...
  faces:LAYER=N      N 3DFACE entities on LAYER (and 3DFACEs on no layer that is not named)
  vertices:LAYER=N   N polyline vertices on LAYER in all
  first=x,y,z,...    the corners of the first 3DFACE, twelve numbers
Exits 0 when every check holds, 1 with the reasons otherwise.
"""
import sys

import ezdxf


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
