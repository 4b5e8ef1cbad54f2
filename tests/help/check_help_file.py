#!/usr/bin/env python3
"""Opens the built help file with the CHM library's own tools and checks that it holds the index
page and every topic of the sources, unchanged, that the contents list every topic, and that
every link inside it leads to a page it holds."""
import html.parser
import pathlib
import re
import subprocess
import sys
import tempfile


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src") and value:
                self.targets.append(value)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main(chm, sources):
    chm, sources = pathlib.Path(chm), pathlib.Path(sources)
    if not chm.is_file():
        fail(f"{chm} was not built")
    topics = sorted(p.name for p in sources.glob("*.html"))
    if "index.html" not in topics or len(topics) < 2:
        fail(f"the sources in {sources} hold no index page or no topic")

    listing = subprocess.run(["enum_chmLib", str(chm)], capture_output=True, text=True,
                             check=True).stdout
    held = set(re.findall(r"normal file\s+/(\S+)$", listing, re.MULTILINE))
    missing = [t for t in topics if t not in held]
    if missing:
        fail(f"the help file lacks {missing}")

    with tempfile.TemporaryDirectory() as out:
        subprocess.run(["extract_chmLib", str(chm), out], capture_output=True, check=True)
        out = pathlib.Path(out)
        for topic in topics:
            if (out / topic).read_bytes() != (sources / topic).read_bytes():
                fail(f"{topic} in the help file differs from its source")

        system = (out / "#SYSTEM").read_bytes()
        if b"index.html\x00" not in system:
            fail("index.html is not the help file's default topic")

        contents = (out / "lantavue.hhc").read_text()
        for topic in topics:
            if f'value="{topic}"' not in contents:
                fail(f"the contents do not list {topic}")

        index_links = Links()
        index_links.feed((out / "index.html").read_text())
        for topic in topics:
            if topic != "index.html" and topic not in index_links.targets:
                fail(f"the index page does not link to {topic}")

        for topic in topics:
            links = Links()
            links.feed((out / topic).read_text())
            for target in links.targets:
                page = target.split("#")[0]
                if page and not re.match(r"^[a-z]+:", page) and not (out / page).is_file():
                    fail(f"{topic} links to {target}, which the help file does not hold")
    print(f"{len(topics)} pages found in {chm.name}")


if __name__ == "__main__":
    main(*sys.argv[1:])
