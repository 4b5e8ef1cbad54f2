#!/usr/bin/env python3
"""Installs the build into a scratch prefix, as the README's install command does, and checks
what a desktop needs: the program with its help file beside it, a desktop entry that
desktop-file-validate accepts and that starts the installed program, the icon in the hicolor
theme at every size, the playlist's file type, the AppStream metainfo that appstreamcli validate
accepts, and the manual page, copyright file and changelog as a Debian package carries them."""
import configparser
import gzip
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def png_size(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        fail(f"{path} is not a PNG file")
    return struct.unpack(">II", data[16:24])


def main(cmake, build, sizes, help_built):
    sizes = [int(s) for s in sizes.split(";")]
    with tempfile.TemporaryDirectory() as prefix:
        prefix = pathlib.Path(prefix)
        subprocess.run([cmake, "--install", build, "--prefix", str(prefix)], check=True,
                       stdout=subprocess.DEVNULL)
        program = prefix / "bin" / "lantavue"
        if not program.is_file():
            fail("the program is not installed")
        if help_built == "1" and not (prefix / "bin" / "lantavue.chm").is_file():
            fail("the help file is not installed beside the program")

        entry = prefix / "share" / "applications" / "lantavue.desktop"
        result = subprocess.run(["desktop-file-validate", str(entry)], capture_output=True,
                                text=True)
        if result.returncode != 0 or result.stdout.strip():
            fail(f"desktop-file-validate: {result.stdout}{result.stderr}")
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(entry)
        fields = parser["Desktop Entry"]
        expected = {
            "Name": "Lantavue",
            "GenericName": "Image Viewer",
            "Categories": "Graphics;Viewer;",
            "Exec": f"{program} %f",
            "Icon": "lantavue",
        }
        for key, value in expected.items():
            if fields.get(key) != value:
                fail(f"{key}={fields.get(key)!r}, expected {value!r}")
        types = set(filter(None, fields["MimeType"].split(";")))
        wanted = {"image/jpeg", "image/bmp", "image/gif", "image/png",
                  "application/x-lantavue-playlist"}
        if types != wanted:
            fail(f"MimeType lists {sorted(types)}, expected {sorted(wanted)}")

        hicolor = prefix / "share" / "icons" / "hicolor"
        svg = ET.parse(hicolor / "scalable" / "apps" / "lantavue.svg").getroot()
        if not svg.tag.endswith("svg"):
            fail("the scalable icon is not an SVG picture")
        for px in sizes:
            png = hicolor / f"{px}x{px}" / "apps" / "lantavue.png"
            if not png.is_file():
                fail(f"no {px} px icon")
            if png_size(png) != (px, px):
                fail(f"the {px} px icon measures {png_size(png)}")

        mime = ET.parse(prefix / "share" / "mime" / "packages" / "lantavue-playlist.xml")
        ns = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
        declared = mime.getroot().find("m:mime-type", ns)
        if declared is None or declared.get("type") != "application/x-lantavue-playlist" or \
                declared.find("m:glob", ns).get("pattern") != "*.lst":
            fail("the playlist's file type is not declared for *.lst")

        metainfo = prefix / "share" / "metainfo" / "io.github.lantavue.Lantavue.metainfo.xml"
        component = ET.parse(metainfo).getroot()
        if component.findtext("launchable") != entry.name:
            fail(f"the metainfo launches {component.findtext('launchable')!r}, not {entry.name}")
        if shutil.which("appstreamcli"):
            result = subprocess.run(["appstreamcli", "validate", "--no-net", str(metainfo)],
                                    capture_output=True, text=True)
            if result.returncode != 0:
                fail(f"appstreamcli validate: {result.stdout}{result.stderr}")
        else:
            print("appstreamcli (package appstream) is not installed: the metainfo is not validated")

        doc = prefix / "share" / "doc" / "lantavue"
        if not (doc / "copyright").read_text().startswith("Format: "):
            fail("the copyright file is not in the machine-readable format")
        for page, first in ((doc / "changelog.gz", b"lantavue ("),
                            (prefix / "share" / "man" / "man1" / "lantavue.1.gz", b".TH LANTAVUE 1")):
            data = page.read_bytes()
            # No file name and no time in the gzip header: the same source, the same bytes.
            if data[3] & 0x08 or data[4:8] != b"\0\0\0\0":
                fail(f"{page.name} is compressed with its name or time stamp inside")
            if not gzip.decompress(data).startswith(first):
                fail(f"{page.name} does not start with {first!r}")
    print("installed program, help, desktop entry, icons, file type, metainfo and documents found")


if __name__ == "__main__":
    main(*sys.argv[1:])
