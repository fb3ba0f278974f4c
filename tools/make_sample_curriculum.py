#!/usr/bin/env python3
"""Composes the sample curriculum's seed scripts from the hand-written content in sample_curriculum/.

    tools/make_sample_curriculum.py            writes resources/seed/<build>/<grade>.sql
    tools/make_sample_curriculum.py --check    fails when a committed script differs from what it would write

The build does not run this: the generated scripts are committed. Run it after editing a content file.

Content file format (one grade database per file; blank lines and lines starting with "#" are ignored):

    database elementary/grade4.sql | Grade 4 | 401     output script | title | first course id
    course LNG4 | Language                             course number | description
    tasks Journal entry; Oral presentation; ...        the course's task types (at least two)
    strand A | Oral Communication                      strand letter | name (the name is for the reader)
    O | text                                           overall expectation: A1, A2, ... in the strand
    S | text                                           specific expectation of the last overall: A1.1, ...
    K know | object                                    a criterion: category K/T/C/A, scale, phrase

Scales and the texts they make (criterion text / level 1 ... level 4):
    know  "Knowledge of X"      / "Demonstrates limited | some | considerable | thorough knowledge of X"
    und   "Understanding of X"  / the same with "understanding"
    eff, cla, acc, ski          "Phrase" / "Phrase with limited | some | considerable | a high degree of
                                 effectiveness | clarity | accuracy | skill"; a "{w}" in the phrase marks
                                 where "with ..." goes instead of the end
    qty   "Phrase with {q}" with "{q}" (or "{q} of") removed / {q} replaced by "few", "some", "most",
          "all or almost all"

A criterion assesses the last overall expectation before it and one of that overall's specific
expectations (taken in turn), suits two of its course's task types (taken in turn), and belongs to its
course only, except that the first criterion of each course is offered by the next course as well.
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "tools" / "sample_curriculum"
SEED = ROOT / "resources" / "seed"

CATEGORIES = {"K": 1, "T": 2, "C": 3, "A": 4}
QUALITY = ["limited", "some", "considerable", "a high degree of"]
KNOWLEDGE_QUALITY = ["limited", "some", "considerable", "thorough"]
QUANTITY = ["few", "some", "most", "all or almost all"]
NOUN_SCALES = {"eff": "effectiveness", "cla": "clarity", "acc": "accuracy", "ski": "skill"}

# Texts go into SQL between quotes in places, and the clean-up routine drops characters outside a plain
# set: keep every shipped text to printable ASCII without apostrophes, double quotes, ! # $ ~.
ALLOWED = re.compile(r"^[A-Za-z0-9 .,;:()/%&*+=<>?@\[\]_`{|}^-]*$")


class ContentError(Exception):
    pass


def capitalise(text):
    return text[:1].upper() + text[1:]


def criterion_texts(scale, phrase):
    if scale in ("know", "und"):
        noun = "knowledge" if scale == "know" else "understanding"
        return capitalise(f"{noun} of {phrase}"), [
            f"Demonstrates {q} {noun} of {phrase}" for q in KNOWLEDGE_QUALITY]
    if scale in NOUN_SCALES:
        noun = NOUN_SCALES[scale]
        if "{w}" in phrase:  # the qualifier goes where the phrase says, not at its end
            return capitalise(phrase.replace(" {w}", "")), [
                capitalise(phrase.replace("{w}", f"with {q} {noun}")) for q in QUALITY]
        return capitalise(phrase), [f"{capitalise(phrase)} with {q} {noun}" for q in QUALITY]
    if scale == "qty":
        if "{q}" not in phrase:
            raise ContentError(f"a qty criterion needs {{q}}: {phrase}")
        # "Uses {q} of the terms" reads "Uses the terms" as the criterion; "Labels {q} samples", "Labels samples".
        text = phrase.replace("{q} of ", "") if "{q} of " in phrase else phrase.replace("{q} ", "")
        return capitalise(text), [capitalise(phrase.replace("{q}", q)) for q in QUANTITY]
    raise ContentError(f"unknown scale {scale}")


def parse(path):
    db = None
    course = strand = overall = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        where = f"{path.name}:{number}"
        head, _, rest = line.partition(" ")
        fields = [f.strip() for f in rest.split("|")]
        if head == "database":
            db = {"file": fields[0], "title": fields[1], "first_id": int(fields[2]), "courses": []}
        elif head == "course":
            course = {"number": fields[0], "description": fields[1], "tasks": [], "expectations": [],
                      "criteria": []}
            db["courses"].append(course)
            strand = overall = None
        elif head == "tasks":
            course["tasks"] = [t.strip() for t in rest.split(";") if t.strip()]
        elif head == "strand":
            strand = {"letter": fields[0], "overalls": 0}
            overall = None
        elif head in ("O", "S"):
            text = line[1:].lstrip(" |").strip()
            if head == "O":
                strand["overalls"] += 1
                overall = {"code": f"{strand['letter']}{strand['overalls']}", "specifics": [], "next": 0}
                course["expectations"].append((overall["code"], text, 1))
            else:
                if overall is None:
                    raise ContentError(f"{where}: a specific expectation before its overall one")
                code = f"{overall['code']}.{len(overall['specifics']) + 1}"
                overall["specifics"].append(code)
                course["expectations"].append((code, text, 0))
        elif head in CATEGORIES:
            scale, _, phrase = rest.partition("|")
            if overall is None or not overall["specifics"]:
                raise ContentError(f"{where}: a criterion needs an overall expectation with a specific one")
            text, levels = criterion_texts(scale.strip(), phrase.strip())
            specific = overall["specifics"][overall["next"] % len(overall["specifics"])]
            overall["next"] += 1
            course["criteria"].append({"text": text, "levels": levels, "category": CATEGORIES[head],
                                       "expectations": [overall["code"], specific]})
        else:
            raise ContentError(f"{where}: cannot read this line")
    return db


def check(db):
    name = db["file"]
    texts = []
    for course in db["courses"]:
        texts += [course["number"], course["description"]] + course["tasks"]
        texts += [e[1] for e in course["expectations"]]
        for c in course["criteria"]:
            texts += [c["text"]] + c["levels"]
        if ":" in course["number"]:
            raise ContentError(f"{name}: ':' in course number {course['number']}")
        if len(course["tasks"]) < 2:
            raise ContentError(f"{name}: {course['number']} needs two task types")
        counts = [sum(1 for c in course["criteria"] if c["category"] == k) for k in (1, 2, 3, 4)]
        if min(counts) < 3:
            raise ContentError(f"{name}: {course['number']} has too few criteria in a category: {counts}")
    for text in texts:
        if not ALLOWED.match(text) or "'" in text:
            raise ContentError(f"{name}: text outside the plain character set: {text}")
    criteria = [c for course in db["courses"] for c in course["criteria"]]
    seen = set()
    for c in criteria:
        if c["text"].lower() in seen:
            raise ContentError(f"{name}: criterion twice: {c['text']}")
        seen.add(c["text"].lower())
        if len(set(c["levels"])) != 4:
            raise ContentError(f"{name}: level texts not distinct: {c['text']}")
    expectations = sum(len(course["expectations"]) for course in db["courses"])
    if len(db["courses"]) < 3 or expectations < 25 or len(criteria) < 60:
        raise ContentError(f"{name}: {len(db['courses'])} courses, {expectations} expectations, "
                           f"{len(criteria)} criteria: too few")


def sql_text(text):
    return "'" + text.replace("'", "''") + "'"


def compose(db):
    out = [f"-- Sample curriculum, {db['title']}: generated by tools/make_sample_curriculum.py from",
           f"-- tools/sample_curriculum/. Edit the content there and run the generator again.", ""]
    tasks = []
    for course in db["courses"]:
        for t in course["tasks"]:
            if t not in tasks:
                tasks.append(t)
    task_id = {t: i + 1 for i, t in enumerate(tasks)}

    course_ids = [db["first_id"] + i for i in range(len(db["courses"]))]
    out.append("INSERT INTO tblCourses (CourseID, [Course Number], [Description]) VALUES")
    out.append(",\n".join(f"  ({cid}, {sql_text(c['number'])}, {sql_text(c['description'])})"
                          for cid, c in zip(course_ids, db["courses"])) + ";")
    out.append("")
    out.append("INSERT INTO tblTasks (TaskID, [Task Description]) VALUES")
    out.append(",\n".join(f"  ({task_id[t]}, {sql_text(t)})" for t in tasks) + ";")

    expectation_id = 0
    criterion_id = 0
    first_criterion_of = []
    for cid, course in zip(course_ids, db["courses"]):
        out += ["", f"-- {course['number']} {course['description']}", ""]
        ids = {}
        rows = []
        for code, text, overall in course["expectations"]:
            expectation_id += 1
            ids[code] = expectation_id
            rows.append(f"  ({expectation_id}, {sql_text(code)}, {sql_text(capitalise(text))}, {overall})")
        out.append("INSERT INTO tblExpectations (ID, Expectation, [Description], OverallOrSpecific) VALUES")
        out.append(",\n".join(rows) + ";")
        out.append("INSERT INTO tblCourseExpectation (CourseID, ExpectationID) VALUES")
        out.append(",\n".join(f"  ({cid}, {ids[code]})" for code, _, _ in course["expectations"]) + ";")

        criteria_rows, links = [], {"course": [], "category": [], "expectation": [], "task": []}
        first_criterion_of.append(criterion_id + 1)
        for n, c in enumerate(course["criteria"]):
            criterion_id += 1
            levels = ", ".join(sql_text(level) for level in c["levels"])
            criteria_rows.append(f"  ({criterion_id}, {sql_text(c['text'])},\n   {levels})")
            links["course"].append(f"({cid}, {criterion_id})")
            links["category"].append(f"({criterion_id}, {c['category']})")
            links["expectation"] += [f"({criterion_id}, {ids[code]})" for code in c["expectations"]]
            course_tasks = course["tasks"]
            chosen = [course_tasks[n % len(course_tasks)], course_tasks[(n + 1) % len(course_tasks)]]
            links["task"] += [f"({criterion_id}, {task_id[t]})" for t in chosen]
        out.append("INSERT INTO tblCriteria (ID, Criteria, [Level 1], [Level 2], [Level 3], [Level 4]) VALUES")
        out.append(",\n".join(criteria_rows) + ";")
        for table, columns, key in (("tblCourseCriteria", "CourseID, CriteriaID", "course"),
                                    ("tblCriteriaCategory", "CriteriaID, CategoryID", "category"),
                                    ("tblCriteriaExpectation", "CriteriaID, ExpectationID", "expectation"),
                                    ("tblCriteriaTask", "CriteriaID, TaskID", "task")):
            out.append(f"INSERT INTO {table} ({columns}) VALUES")
            out.append(wrap(links[key]) + ";")

    # One criterion of each course is offered by the next course too.
    shared = [f"({course_ids[(i + 1) % len(course_ids)]}, {first})" for i, first in enumerate(first_criterion_of)]
    out += ["", "-- Criteria that more than one course offers.",
            "INSERT INTO tblCourseCriteria (CourseID, CriteriaID) VALUES", wrap(shared) + ";", ""]
    return "\n".join(out)


def wrap(items, width=110):
    lines, line = [], " "
    for item in items:
        piece = f" {item},"
        if len(line) + len(piece) > width:
            lines.append(line)
            line = " "
        line += piece
    lines.append(line)
    return "\n".join(lines).rstrip(",")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed scripts")
    args = parser.parse_args()
    course_ids = {}
    stale = []
    for path in sorted(CONTENT.glob("*.txt")):
        db = parse(path)
        check(db)
        for i, course in enumerate(db["courses"]):
            cid = db["first_id"] + i
            if cid in course_ids:
                raise ContentError(f"course id {cid} of {db['file']} is used by {course_ids[cid]} too")
            course_ids[cid] = db["file"]
        target = SEED / db["file"]
        text = compose(db)
        if args.check:
            if not target.exists() or target.read_text(encoding="utf-8") != text:
                stale.append(str(target.relative_to(ROOT)))
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text, encoding="utf-8")
    if stale:
        sys.exit("out of date (run tools/make_sample_curriculum.py): " + ", ".join(stale))


if __name__ == "__main__":
    try:
        main()
    except ContentError as error:
        sys.exit(f"make_sample_curriculum: {error}")
