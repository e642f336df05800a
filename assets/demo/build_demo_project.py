#!/usr/bin/env python3
"""Writes demo_project.json from demo_project.src.json.

The source names each clipart entry's picture by file ("svgFile") so that the
icons stay editable as SVG; the panel only draws inline pictures, so every
such entry becomes a data URL here. The generated file is committed: building
the app needs no Python.

Usage: build_demo_project.py [SOURCE [OUTPUT]]
"""

import base64
import json
import os
import sys
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))


def svg_data_url(svg_text, encoding):
    if encoding == "utf8":
        # Percent-encoded form, kept for one icon so both forms a gateway can
        # send stay in use by the demo.
        return "data:image/svg+xml;utf8," + urllib.parse.quote(svg_text, safe="")
    payload = base64.b64encode(svg_text.encode("utf-8")).decode("ascii")
    return "data:image/svg+xml;base64," + payload


def minify_svg(svg_text):
    # Line breaks and indentation carry no meaning in these icons; dropping
    # them keeps the document (and the gzip in the app) smaller.
    return "".join(line.strip() for line in svg_text.splitlines()) + "\n"


def inline_clipart(document, base_dir):
    library = document.get("project", {}).get("clipartLibrary", [])
    for entry in library:
        svg_file = entry.pop("svgFile", None)
        encoding = entry.pop("encoding", "base64")
        if svg_file is None:
            continue
        with open(os.path.join(base_dir, svg_file), encoding="utf-8") as handle:
            svg_text = minify_svg(handle.read())
        entry["dataUrl"] = svg_data_url(svg_text, encoding)
    return document


def main(argv):
    source = argv[1] if len(argv) > 1 else os.path.join(HERE, "demo_project.src.json")
    output = argv[2] if len(argv) > 2 else os.path.join(HERE, "demo_project.json")
    with open(source, encoding="utf-8") as handle:
        document = json.load(handle)
    inline_clipart(document, os.path.dirname(os.path.abspath(source)))
    with open(output, "w", encoding="utf-8", newline="\n") as handle:
        json.dump(document, handle, ensure_ascii=False, indent=2)
        handle.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
