"""Writes Brenvo project files (.brv) from a compact description, for the golden cases and
the benchmarks.

A chart is a list of blocks and a text of lines:
  blocks: tuples (n, action, p1, p2, p3) with the tag "id" + n; missing parameters are empty.
  lines:  whitespace-separated tokens; "1-2-3" joins id1 to id2 to id3 without captions,
          "3-4:Ναι" joins id3 to id4 with the caption Ναι.
Files are windows-1253 text with CR LF line ends, as the program writes them.
"""

SEP = "       \t <--"

SHAPES = {
    "START": 2, "STOP": 2, "INPUT": 91, "OUTPUT": 91, "INTERSECTION": 3, "FUNCTION": 93,
}


def shape_of(action):
    if action.startswith("IF_"):
        return 92
    return SHAPES.get(action, 0)


def escape(p):
    return p.replace("\r\n", "[\\n]")


def parse_lines(text):
    edges = []
    for token in text.split():
        caption = ""
        if ":" in token:
            token, caption = token.split(":", 1)
        ends = token.split("-")
        for a, b in zip(ends, ends[1:]):
            edges.append((tag(a), tag(b), caption))
    return edges


def tag(n):
    n = str(n)
    return n if not n[:1].isdigit() else "id" + n


def chart_text(blocks, lines=""):
    edges = parse_lines(lines) if isinstance(lines, str) else lines
    out = [f"{len(blocks)}{SEP}SHAPES", f"{len(edges)}{SEP}LINES"]
    for i, b in enumerate(blocks):
        n, action, *params = b
        params = (list(params) + ["", "", ""])[:3]
        out += [tag(n), f"{shape_of(action)}{SEP}TYPE", f"{100}{SEP}LEFT", f"{50 + 60 * i}{SEP}TOP",
                f"70{SEP}WIDTH", f"30{SEP}HEIGHT", f"16777215{SEP}BACKCOLOR", f"0{SEP}BORDERCOLOR",
                f"0{SEP}BORDERCOLOR", "-reserved 1-", "-reserved 2-", action]
        out += [escape(p) for p in params]
    out += ["  ", "---- LINES ---- from,to ----"]
    for a, b, c in edges:
        out += [f"{a},{b}", "reserved 1", c]
    return "".join(line + "\r\n" for line in out)


def write_chart(path, blocks, lines=""):
    with open(path, "wb") as f:
        f.write(chart_text(blocks, lines).encode("cp1253"))
