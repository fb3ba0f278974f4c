#!/usr/bin/env python3
"""Writes the report files under resources/reports/.

The report files are data: JSON report definitions read by the report engine in src/output/ (format in
docs/report-format.md). The sixteen files share most of their layout, so they are generated here and the
output is committed. Run it after changing a layout:

    python3 tools/reports/make_report_files.py

Section numbers mean the same in every file:
  1  heading block (school, address, name line, teacher, course, date, title)   font sizes fixed
  2  task description
  3  space
  4  "Curriculum Expectations:" with the expectation codes   (shown when the rubric has expectations)
  5  overall expectations in full                            (shown only when printed in full)
  6  specific expectations in full                           (ditto)
  7  curriculum attribution line                             (ditto)
  8  column headings, repeated on every page of the body
  9  category row (group header)
  10 criterion row (detail)
  11 closing part (totals, comments)
  12 page footer (credit line, file path, page number)
Data fields in sections 2 to 10 are designed at 8 points (or a fixed step above) so the chosen font size
moves them all.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "reports"))

TNR = "Times New Roman"
ARIAL = "Arial"
HEAD_SHADE = "#d9d9d9"
CATEGORY_SHADE = "#efefef"
CRITERIA_SHADE = "#f7f7f7"
OUTER = 20  # frame lines (twips)
INNER = 8   # inner grid lines
PORTRAIT_WIDTH = 12240 - 2 * 720
LANDSCAPE_WIDTH = 15840 - 2 * 720
BANDS = [("Level 1", "(50% - 59%)"), ("Level 2", "(60% - 69%)"), ("Level 3", "(70% - 79%)"),
         ("Level 4", "(80% - 100%)")]
ATTRIBUTION = ("The expectations above are quoted from the provincial curriculum documents "
               "(1999, 2000, 2001, 2002).")
CREDIT = "Prepared with Vellumry, the rubric builder for teachers"


def font(size, family=TNR, bold=False, italic=False, color=None):
    f = {"family": family, "size": size}
    if bold:
        f["bold"] = True
    if italic:
        f["italic"] = True
    if color:
        f["color"] = color
    return f


def text(text, left, top, width, height, fnt, align=None, name=None, float_=False):
    o = {"kind": "text", "text": text, "left": left, "top": top, "width": width, "height": height, "font": fnt}
    if align:
        o["align"] = align
    if name:
        o["name"] = name
    if float_:
        o["float"] = True
    return o


def field(ref, left, top, width, height, fnt, align=None, float_=False, can_grow=True):
    o = {"kind": "field", "name": ref.split(".")[1], "field": ref, "left": left, "top": top, "width": width,
         "height": height, "font": fnt}
    if align:
        o["align"] = align
    if float_:
        o["float"] = True
    if not can_grow:
        o["canGrow"] = False
    return o


def line(x1, y1, x2, y2, weight=INNER, float_=False, color=None):
    o = {"kind": "line", "x1": x1, "y1": y1, "x2": x2, "y2": y2, "weight": weight}
    if float_:
        o["float"] = True
    if color:
        o["color"] = color
    return o


def box(left, top, width, height, fill=None, border=None, border_width=None):
    o = {"kind": "box", "left": left, "top": top, "width": width, "height": height}
    if fill:
        o["fill"] = fill
    if border:
        o["border"] = border
        o["borderWidth"] = border_width or INNER
    return o


def section(name, kind, height, objects, **flags):
    s = {"name": name, "kind": kind, "height": height}
    s.update(flags)
    s["objects"] = objects
    return s


# ---- sections 1 to 7: the same on every document ------------------------------------------------------

def heading_block(W, subtitle):
    right = W - 4800
    label_w = 900
    value_w = W - right - label_w
    objs = [
        field("HeaderInfo.HighSchool", 0, 0, right - 400, 330, font(14, bold=True)),
        field("HeaderInfo.Address", 0, 350, right - 400, 240, font(10), float_=True),
        text("Name:", right, 0, label_w, 270, font(11, bold=True)),
        line(right + 700, 250, W, 250, weight=10),
        text("Teacher:", right, 340, label_w, 240, font(10, bold=True)),
        field("HeaderInfo.Teacher", right + label_w, 340, value_w, 240, font(10)),
        text("Course:", right, 590, label_w, 240, font(10, bold=True)),
        field("HeaderInfo.CourseInfo", right + label_w, 590, value_w, 240, font(10)),
        text("Date:", right, 840, label_w, 240, font(10, bold=True), float_=True),
        field("HeaderInfo.Date", right + label_w, 840, value_w, 240, font(10), float_=True),
        line(0, 1170, W, 1170, weight=OUTER, float_=True),
        field("HeaderInfo.RubricName", 0, 1260, W, 360, font(15, ARIAL, bold=True), align="center", float_=True),
    ]
    height = 1680
    if subtitle:
        objs.append(text(subtitle, 0, 1640, W, 260, font(10, italic=True), align="center", float_=True))
        height = 1960
    return section("Heading", "reportHeader", height, objs)


def expectation_sections(W):
    label_w = 1500
    return [
        section("Task description", "reportHeader", 280,
                [field("HeaderInfo.RubricDescription", 0, 0, W, 200, font(8, ARIAL))], suppressBlank=True),
        section("Space", "reportHeader", 100, []),
        section("Expectation codes", "reportHeader", 300, [
            line(0, 40, W, 40, weight=5, color="#808080"),
            text("Curriculum Expectations:", 0, 90, 2100, 220, font(9, bold=True)),
            field("HeaderInfo.Codes", 2100, 100, W - 2100, 200, font(8)),
        ]),
        section("Overall expectations", "reportHeader", 280, [
            text("Overall", 240, 50, label_w - 240, 220, font(9, bold=True, italic=True)),
            field("HeaderInfo.Overall", label_w, 60, W - label_w, 200, font(8)),
        ], suppressBlank=True),
        section("Specific expectations", "reportHeader", 280, [
            text("Specific", 240, 50, label_w - 240, 220, font(9, bold=True, italic=True)),
            field("HeaderInfo.Specific", label_w, 60, W - label_w, 200, font(8)),
        ], suppressBlank=True),
        section("Curriculum attribution", "reportHeader", 240, [
            text(ATTRIBUTION, 0, 50, W, 180, font(7, italic=True, color="#505050")),
        ]),
    ]


def page_footer(W):
    return section("Page footer", "pageFooter", 460, [
        line(0, 60, W, 60, weight=5, color="#808080"),
        text(CREDIT, 0, 110, W - 2200, 170, font(7, color="#404040")),
        field("HeaderInfo.Path", 0, 270, W - 2200, 170, font(7, color="#404040"), can_grow=False),
        text("Page {PageNumber} of {TotalPages}", W - 2200, 110, 2200, 170, font(7, color="#404040"),
             align="right"),
    ])


def comments_box(top, W, caption="Comments:"):
    return [
        text(caption, 0, top, 3000, 240, font(10, bold=True)),
        box(0, top + 260, W, 900, border="#000000", border_width=10),
    ]


# ---- the grid: column headings, category rows, criterion rows -----------------------------------------

def columns(W, widths):
    """Left edges of consecutive columns of the given widths, the last one ending at W."""
    xs = [0]
    for w in widths[:-1]:
        xs.append(xs[-1] + w)
    xs.append(W)
    return xs


def grid_lines(xs, y1, y2):
    objs = []
    for i, x in enumerate(xs):
        objs.append(line(x, y1, x, y2, weight=OUTER if i in (0, len(xs) - 1) else INNER))
    return objs


def heading_row(xs, headings, top=160, height=560):
    """headings: one (title, subtitle, title font size) per column."""
    W = xs[-1]
    bottom = top + height
    objs = [box(0, top, W, height, fill=HEAD_SHADE)]
    for i, (title, sub, size) in enumerate(headings):
        left, width = xs[i], xs[i + 1] - xs[i]
        if sub:
            objs.append(text(title, left + 40, top + 50, width - 80, 260, font(size, bold=True), align="center"))
            objs.append(text(sub, left + 40, top + 300, width - 80, 200, font(8), align="center"))
        else:
            objs.append(text(title, left + 40, top + (height - 20 * size * 1.15) / 2, width - 80, 260,
                             font(size, bold=True), align="center"))
    objs += [line(0, top, W, top, weight=OUTER), line(0, bottom, W, bottom, weight=OUTER)]
    objs += grid_lines(xs, top, bottom)
    return section("Column headings", "pageHeader", bottom, objs, keepWithNext=True)


def category_row(W, size=9):
    return section("Category", "groupHeader", 290, [
        box(0, 0, W, "bottom", fill=CATEGORY_SHADE),
        field("CriteriaInfo.Category", 90, 45, W - 180, 210, font(size, bold=True)),
        line(0, 0, 0, "bottom", weight=OUTER),
        line(W, 0, W, "bottom", weight=OUTER),
        line(0, "bottom", W, "bottom", weight=INNER),
    ], keepWithNext=True)


def criterion_row(xs, cells, height=300, criteria_size=8):
    """cells: the field of each column after the first (None for an empty marking cell)."""
    W = xs[-1]
    objs = [box(0, 0, xs[1], "bottom", fill=CRITERIA_SHADE),
            field("CriteriaInfo.CriteriaText", 80, 50, xs[1] - 160, 200, font(criteria_size))]
    for i, ref in enumerate(cells, start=1):
        if ref:
            objs.append(field(ref, xs[i] + 80, 50, xs[i + 1] - xs[i] - 160, 200, font(8)))
    objs += grid_lines(xs, 0, "bottom")
    objs.append(line(0, "bottom", W, "bottom", weight=INNER))
    return section("Criterion", "detail", height, objs)


def document(title, landscape, sections):
    return {
        "format": "vellumry-report",
        "version": 1,
        "title": title,
        "page": {"orientation": "landscape" if landscape else "portrait",
                 "margins": {"left": 720, "top": 720, "right": 720, "bottom": 720}},
        "tables": [{"name": "HeaderInfo"}, {"name": "CriteriaInfo", "orderBy": "Seq"}],
        "body": {"table": "CriteriaInfo", "groupBy": "Category"},
        "sections": sections,
    }


# ---- the four documents ----------------------------------------------------------------------------------

def rubric(order, landscape, marking):
    W = LANDSCAPE_WIDTH if landscape else PORTRAIT_WIDTH
    levels = [1, 2, 3, 4] if order == "1-4" else [4, 3, 2, 1]
    mark_w = 1000
    n = 5
    body_w = W - (mark_w if marking else 0)
    col = body_w // n
    widths = [body_w - col * 4] + [col] * 4 + ([mark_w] if marking else [])
    xs = columns(W, widths)
    headings = [("Criteria", None, 10)] + [(BANDS[l - 1][0], BANDS[l - 1][1], 10) for l in levels]
    cells = ["CriteriaInfo.Level%d" % l for l in levels]
    if marking:
        headings.append(("Mark", None, 10))
        cells.append(None)
    footer = section("Closing", "reportFooter", 1500, comments_box(240, W))
    secs = [heading_block(W, None)] + expectation_sections(W) + [
        heading_row(xs, headings), category_row(W), criterion_row(xs, cells), footer, page_footer(W)]
    what = "levels %s%s, %s" % (order.replace("-", " to "), ", marking column" if marking else "",
                                "landscape" if landscape else "portrait")
    return document("Rubric, " + what, landscape, secs)


def leveled_sheet(landscape):
    W = LANDSCAPE_WIDTH if landscape else PORTRAIT_WIDTH
    mark_w = 1000
    xs = columns(W, [W - 4 * mark_w] + [mark_w] * 4)
    headings = [("Criteria", None, 10)] + [(str(l), "Level", 13) for l in (1, 2, 3, 4)]
    # the digit large, the word under it
    heading = heading_row(xs, headings)
    a_right = xs[1]
    closing = [
        text("Level totals:", 0, 210, a_right - 150, 240, font(10, bold=True), align="right"),
    ]
    for i in range(1, 5):
        closing.append(box(xs[i], 120, mark_w, 480, border="#000000", border_width=OUTER))
    closing += [
        text("Final level:", 0, 910, xs[3] - 150, 240, font(10, bold=True), align="right"),
        box(xs[3], 820, 2 * mark_w, 480, border="#000000", border_width=OUTER),
    ]
    closing += comments_box(1500, W)
    secs = [heading_block(W, "Leveled Marking Sheet")] + expectation_sections(W) + [
        heading, category_row(W, size=10),
        criterion_row(xs, [None] * 4, height=440, criteria_size=10),
        section("Closing", "reportFooter", 2760, closing), page_footer(W)]
    return document("Leveled Marking Sheet, " + ("landscape" if landscape else "portrait"), landscape, secs)


def checklist_sheet(landscape):
    W = LANDSCAPE_WIDTH if landscape else PORTRAIT_WIDTH
    mark_w = 1000
    xs = columns(W, [W - 2 * mark_w, mark_w, mark_w])
    headings = [("Criteria", None, 10), ("YES", None, 11), ("NO", None, 11)]
    closing = [
        text("Totals:", 0, 210, xs[1] - 150, 240, font(10, bold=True), align="right"),
        box(xs[1], 120, mark_w, 480, border="#000000", border_width=OUTER),
        box(xs[2], 120, mark_w, 480, border="#000000", border_width=OUTER),
        text("Mark:", 0, 910, xs[1] - 150, 240, font(10, bold=True), align="right"),
        box(xs[1], 820, 2 * mark_w, 480, border="#000000", border_width=OUTER),
    ] + comments_box(1500, W)
    secs = [heading_block(W, "Checklist Marking Sheet")] + expectation_sections(W) + [
        heading_row(xs, headings), category_row(W, size=10),
        criterion_row(xs, [None, None], height=440, criteria_size=10),
        section("Closing", "reportFooter", 2760, closing), page_footer(W)]
    return document("Checklist Marking Sheet, " + ("landscape" if landscape else "portrait"), landscape, secs)


def teacher_sheet(landscape):
    W = LANDSCAPE_WIDTH if landscape else PORTRAIT_WIDTH
    secs = [heading_block(W, "Teacher's Companion Information Sheet")] + expectation_sections(W) + [
        section("Criteria heading", "pageHeader", 600, [
            text("Assessment Criteria", 0, 220, W, 280, font(12, bold=True)),
            line(0, 540, W, 540, weight=10),
        ], keepWithNext=True),
        section("Category", "groupHeader", 340, [
            field("CriteriaInfo.Category", 240, 110, W - 240, 220, font(10, bold=True)),
        ], keepWithNext=True),
        section("Criterion", "detail", 250, [
            text("\u2022", 480, 25, 200, 200, font(9)),
            field("CriteriaInfo.CriteriaText", 720, 25, W - 720, 200, font(8)),
        ]),
        section("Closing", "reportFooter", 1500, comments_box(300, W, "Notes:")),
        page_footer(W),
    ]
    return document("Teacher's Companion Information Sheet, " + ("landscape" if landscape else "portrait"),
                    landscape, secs)


def files():
    out = {}
    for order in ("1-4", "4-1"):
        for landscape in (False, True):
            for marking in (False, True):
                name = "cryRubrics %s%s%s.rpt" % (order, "lnd" if landscape else "", "mk" if marking else "")
                out[name] = rubric(order, landscape, marking)
    for landscape in (False, True):
        suffix = " lnd" if landscape else ""
        out["cryTeacher%s.rpt" % suffix] = teacher_sheet(landscape)
        out["cryLeveled%s.rpt" % suffix] = leveled_sheet(landscape)
        out["cryChecklist%s.rpt" % suffix] = checklist_sheet(landscape)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, doc in sorted(files().items()):
        for i, s in enumerate(doc["sections"], start=1):
            s_numbered = {"number": i}
            s_numbered.update(s)
            doc["sections"][i - 1] = s_numbered
        with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(dumps(doc))
        print(name)


def dumps(doc):
    """JSON with one line per section property and per object, so a layout reads like a table."""
    one = lambda v: json.dumps(v, ensure_ascii=False)
    lines = ["{"]
    keys = [k for k in doc if k != "sections"]
    for k in keys:
        lines.append('  %s: %s,' % (one(k), one(doc[k])))
    lines.append('  "sections": [')
    for si, s in enumerate(doc["sections"]):
        lines.append("    {")
        props = [k for k in s if k != "objects"]
        for k in props:
            lines.append('      %s: %s,' % (one(k), one(s[k])))
        lines.append('      "objects": [')
        for oi, o in enumerate(s["objects"]):
            lines.append("        " + one(o) + ("," if oi + 1 < len(s["objects"]) else ""))
        lines.append("      ]")
        lines.append("    }" + ("," if si + 1 < len(doc["sections"]) else ""))
    lines.append("  ]")
    lines.append("}")
    text = "\n".join(lines) + "\n"
    json.loads(text)  # stays valid JSON
    return text


if __name__ == "__main__":
    main()
