#!/usr/bin/env python3
# A small ΓΛΩΣΣΑ interpreter for the tests: the language of the school textbook as far as the
# exported programs use it, and strict where the textbook is strict (every name declared, types
# kept: a whole-number variable takes no real, a number is not compared with a text, a subprogram
# sees only its parameters and its own variables, procedures take their arguments by reference).
# Usage: glossa.py PROGRAM.glo < input; prints what the program writes. Exit status 1 on a run-time
# error, 2 on a program it cannot read.
import math
import re
import sys
import unicodedata


class GlossaError(Exception):
    pass


def fold(name):
    d = unicodedata.normalize("NFD", name)
    return "".join(c for c in d if unicodedata.category(c) != "Mn").upper()


TOKEN = re.compile(r"""\s*(?:(?P<comment>!.*)|(?P<text>'[^']*'|"[^"]*")|(?P<num>\d+(?:\.\d+)?)|(?P<name>[^\W\d]\w*)|(?P<op><-|<=|>=|<>|[=<>+\-*/^(),:]))""")

TYPES = {"ΑΚΕΡΑΙΕΣ": "int", "ΠΡΑΓΜΑΤΙΚΕΣ": "real", "ΧΑΡΑΚΤΗΡΕΣ": "text", "ΛΟΓΙΚΕΣ": "bool"}
RESULT_TYPES = {"ΑΚΕΡΑΙΑ": "int", "ΠΡΑΓΜΑΤΙΚΗ": "real", "ΧΑΡΑΚΤΗΡΑΣ": "text", "ΛΟΓΙΚΗ": "bool"}


def tokens(line):
    out = []
    pos = 0
    line = line.rstrip("\n")
    while pos < len(line):
        if line[pos:].strip() == "":
            break
        m = TOKEN.match(line, pos)
        if not m or m.end() == pos:
            raise GlossaError("cannot read: " + line[pos:])
        pos = m.end()
        kind = m.lastgroup
        if kind == "comment":
            break
        value = m.group(kind)
        if kind == "name":
            f = fold(value)
            if f in KEYWORDS:
                out.append(("kw", f))
                continue
        out.append((kind, value))
    return out


KEYWORDS = {"ΠΡΟΓΡΑΜΜΑ", "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ", "ΜΕΤΑΒΛΗΤΕΣ", "ΑΚΕΡΑΙΕΣ", "ΠΡΑΓΜΑΤΙΚΕΣ", "ΧΑΡΑΚΤΗΡΕΣ", "ΛΟΓΙΚΕΣ",
            "ΑΚΕΡΑΙΑ", "ΠΡΑΓΜΑΤΙΚΗ", "ΧΑΡΑΚΤΗΡΑΣ", "ΛΟΓΙΚΗ", "ΑΡΧΗ", "ΓΡΑΨΕ", "ΔΙΑΒΑΣΕ", "ΑΝ", "ΤΟΤΕ", "ΑΛΛΙΩΣ",
            "ΑΛΛΙΩΣ_ΑΝ", "ΤΕΛΟΣ_ΑΝ", "ΟΣΟ", "ΕΠΑΝΑΛΑΒΕ", "ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ", "ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ", "ΜΕΧΡΙΣ_ΟΤΟΥ",
            "ΓΙΑ", "ΑΠΟ", "ΜΕΧΡΙ", "ΜΕ_ΒΗΜΑ", "ΚΑΙ", "Η", "ΟΧΙ", "ΑΛΗΘΗΣ", "ΨΕΥΔΗΣ", "DIV", "MOD", "ΣΥΝΑΡΤΗΣΗ",
            "ΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ", "ΔΙΑΔΙΚΑΣΙΑ", "ΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ", "ΚΑΛΕΣΕ", "ΣΤΑΘΕΡΕΣ"}
BUILTINS = {"Α_Μ", "Α_Τ", "Τ_Ρ", "ΗΜ", "ΣΥΝ", "ΕΦ", "ΛΟΓ", "Ε"}


class Parser:
    def __init__(self, text):
        self.lines = [t for t in (tokens(l) for l in text.split("\n")) if t]
        self.i = 0

    def peek(self):
        return self.lines[self.i] if self.i < len(self.lines) else [("kw", "EOF")]

    def take(self):
        line = self.peek()
        self.i += 1
        return line

    def unit(self):
        head = self.take()
        kind = head[0][1]
        if kind not in ("ΠΡΟΓΡΑΜΜΑ", "ΣΥΝΑΡΤΗΣΗ", "ΔΙΑΔΙΚΑΣΙΑ"):
            raise GlossaError("expected a program or subprogram: %r" % (head,))
        name = fold(head[1][1])
        params = []
        result = None
        k = 2
        if kind != "ΠΡΟΓΡΑΜΜΑ" and k < len(head) and head[k][1] == "(":
            k += 1
            while head[k][1] != ")":
                if head[k][0] == "name":
                    params.append(fold(head[k][1]))
                k += 1
            k += 1
        if kind == "ΣΥΝΑΡΤΗΣΗ":
            if head[k][1] != ":":
                raise GlossaError("a function needs its type")
            result = RESULT_TYPES[head[k + 1][1]]
        types = {}
        if self.peek()[0][1] == "ΜΕΤΑΒΛΗΤΕΣ":
            self.take()
            while self.peek()[0][1] in TYPES:
                line = self.take()
                t = TYPES[line[0][1]]
                for tok in line[2:]:
                    if tok[0] == "name":
                        f = fold(tok[1])
                        if f in types:
                            raise GlossaError("declared twice: " + tok[1])
                        types[f] = t
        for p in params:
            if p not in types:
                raise GlossaError("parameter not declared: " + p)
        if self.take()[0][1] != "ΑΡΧΗ":
            raise GlossaError("expected ΑΡΧΗ in " + name)
        end = {"ΠΡΟΓΡΑΜΜΑ": "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ", "ΣΥΝΑΡΤΗΣΗ": "ΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ", "ΔΙΑΔΙΚΑΣΙΑ": "ΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ"}[kind]
        body = self.block({end})
        self.take()
        return {"kind": kind, "name": name, "params": params, "result": result, "types": types, "body": body}

    def block(self, ends):
        out = []
        while self.peek()[0][1] not in ends:
            if self.peek()[0][1] == "EOF":
                raise GlossaError("missing " + "/".join(sorted(ends)))
            out.append(self.statement())
        return out

    def statement(self):
        line = self.take()
        head = line[0]
        if head == ("kw", "ΓΡΑΨΕ"):
            return ("write", split_commas(line[1:]))
        if head == ("kw", "ΔΙΑΒΑΣΕ"):
            return ("read", [fold(t[1]) for t in line[1:] if t[0] == "name"])
        if head == ("kw", "ΚΑΛΕΣΕ"):
            return ("call", fold(line[1][1]), split_commas(line[3:-1]))
        if head == ("kw", "ΑΝ"):
            branches = [(expr(line[1:-1]), self.block({"ΑΛΛΙΩΣ_ΑΝ", "ΑΛΛΙΩΣ", "ΤΕΛΟΣ_ΑΝ"}))]
            other = []
            while True:
                l = self.take()
                if l[0][1] == "ΑΛΛΙΩΣ_ΑΝ":
                    branches.append((expr(l[1:-1]), self.block({"ΑΛΛΙΩΣ_ΑΝ", "ΑΛΛΙΩΣ", "ΤΕΛΟΣ_ΑΝ"})))
                elif l[0][1] == "ΑΛΛΙΩΣ":
                    other = self.block({"ΤΕΛΟΣ_ΑΝ"})
                else:
                    return ("if", branches, other)
        if head == ("kw", "ΟΣΟ"):
            if line[-1] != ("kw", "ΕΠΑΝΑΛΑΒΕ"):
                raise GlossaError("ΟΣΟ without ΕΠΑΝΑΛΑΒΕ")
            body = self.block({"ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ"})
            self.take()
            return ("while", expr(line[1:-1]), body)
        if head == ("kw", "ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ"):
            body = self.block({"ΜΕΧΡΙΣ_ΟΤΟΥ"})
            until = self.take()
            return ("repeat", body, expr(until[1:]))
        if head == ("kw", "ΓΙΑ"):
            words = [t[1] for t in line]
            a = words.index("ΑΠΟ")
            b = words.index("ΜΕΧΡΙ")
            c = words.index("ΜΕ_ΒΗΜΑ") if "ΜΕ_ΒΗΜΑ" in words else len(line)
            step = expr(line[c + 1:]) if c < len(line) else ("num", 1)
            body = self.block({"ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ"})
            self.take()
            return ("for", fold(line[1][1]), expr(line[a + 1:b]), expr(line[b + 1:c]), step, body)
        if head[0] == "name" and len(line) > 1 and line[1] == ("op", "<-"):
            return ("assign", fold(head[1]), expr(line[2:]))
        raise GlossaError("cannot read the statement: %r" % (line,))


def split_commas(toks):
    items, depth, cur = [], 0, []
    for t in toks:
        if t == ("op", "(") :
            depth += 1
        elif t == ("op", ")"):
            depth -= 1
        if t == ("op", ",") and depth == 0:
            items.append(expr(cur))
            cur = []
        else:
            cur.append(t)
    if cur:
        items.append(expr(cur))
    return items


LEVELS = [["Η"], ["ΚΑΙ"], ["NOT"], ["=", "<>", "<", "<=", ">", ">="], ["+", "-"], ["*", "/", "DIV", "MOD"], ["NEG"], ["^"]]


def expr(toks):
    pos = [0]

    def peek():
        return toks[pos[0]][1] if pos[0] < len(toks) else None

    def level(n):
        ops = LEVELS[n] if n < len(LEVELS) else None
        if ops is None:
            return atom()
        if ops == ["NOT"]:
            if peek() == "ΟΧΙ":
                pos[0] += 1
                return ("not", level(n))
            return level(n + 1)
        if ops == ["NEG"]:
            if peek() == "-":
                pos[0] += 1
                return ("neg", level(n))
            if peek() == "+":
                pos[0] += 1
                return level(n)
            return level(n + 1)
        left = level(n + 1)
        while peek() in ops:
            op = peek()
            pos[0] += 1
            right = level(n + 1)
            left = ("bin", op, left, right)
            if n == 3 and peek() in ops:
                raise GlossaError("comparisons do not chain")
        return left

    def atom():
        if pos[0] >= len(toks):
            raise GlossaError("an expression ends early")
        kind, value = toks[pos[0]]
        pos[0] += 1
        if kind == "num":
            return ("num", float(value) if "." in value else int(value))
        if kind == "text":
            return ("text", value[1:-1])
        if value == "ΑΛΗΘΗΣ":
            return ("bool", True)
        if value == "ΨΕΥΔΗΣ":
            return ("bool", False)
        if value == "(":
            e = level(0)
            if peek() != ")":
                raise GlossaError("missing )")
            pos[0] += 1
            return e
        if kind == "name":
            if peek() == "(":
                depth = 0
                start = pos[0] + 1
                while True:
                    t = toks[pos[0]][1]
                    depth += t == "("
                    depth -= t == ")"
                    pos[0] += 1
                    if depth == 0:
                        break
                return ("fn", fold(value), split_commas(toks[start:pos[0] - 1]))
            return ("var", fold(value))
        raise GlossaError("unexpected %r" % (value,))

    e = level(0)
    if pos[0] != len(toks):
        raise GlossaError("left over in an expression: %r" % (toks[pos[0]:],))
    return e


def show(v):
    if isinstance(v, bool):
        return "ΑΛΗΘΗΣ" if v else "ΨΕΥΔΗΣ"
    if isinstance(v, float):
        return str(int(v)) if v.is_integer() and abs(v) < 1e15 else repr(v)
    return str(v)


def kind_of(v):
    if isinstance(v, bool):
        return "bool"
    if isinstance(v, int):
        return "int"
    if isinstance(v, float):
        return "real"
    return "text"


class Machine:
    def __init__(self, units, lines):
        self.units = {u["name"]: u for u in units}
        self.main = units[0]
        self.input = lines
        self.steps = 0

    def tick(self):
        self.steps += 1
        if self.steps > 2000000:
            raise GlossaError("too many steps")

    def store(self, frame, name, value):
        if name not in frame["types"]:
            raise GlossaError("not declared: " + name)
        t = frame["types"][name]
        k = kind_of(value)
        if t == "real" and k == "int":
            value = float(value)
        elif t != k:
            raise GlossaError("a %s value in the %s variable %s" % (k, t, name))
        frame["cells"].setdefault(name, [None])[0] = value

    def load(self, frame, name):
        if name not in frame["types"]:
            raise GlossaError("not declared: " + name)
        cell = frame["cells"].get(name)
        if cell is None or cell[0] is None:
            raise GlossaError("no value yet: " + name)
        return cell[0]

    def run(self):
        frame = {"types": self.main["types"], "cells": {}}
        self.block(self.main["body"], frame)

    def block(self, body, frame):
        for s in body:
            self.statement(s, frame)

    def cond(self, e, frame):
        v = self.eval(e, frame)
        if not isinstance(v, bool):
            raise GlossaError("a condition that is not true or false")
        return v

    def statement(self, s, frame):
        self.tick()
        kind = s[0]
        if kind == "assign":
            self.store(frame, s[1], self.eval(s[2], frame))
        elif kind == "write":
            print(" ".join(show(self.eval(e, frame)) for e in s[1]))
        elif kind == "read":
            for name in s[1]:
                if not self.input:
                    raise GlossaError("no more input")
                raw = self.input.pop(0).rstrip("\r\n")
                t = frame["types"].get(name)
                try:
                    value = int(raw.strip()) if t == "int" else float(raw.strip()) if t == "real" else raw
                except ValueError:
                    raise GlossaError("the input %r is not a %s" % (raw, t))
                if t == "bool":
                    raise GlossaError("a logical variable is not read")
                self.store(frame, name, value)
        elif kind == "if":
            for c, body in s[1]:
                if self.cond(c, frame):
                    self.block(body, frame)
                    return
            self.block(s[2], frame)
        elif kind == "while":
            while self.cond(s[1], frame):
                self.block(s[2], frame)
                self.tick()
        elif kind == "repeat":
            while True:
                self.block(s[1], frame)
                self.tick()
                if self.cond(s[2], frame):
                    break
        elif kind == "for":
            name = s[1]
            start, end, step = (self.eval(e, frame) for e in s[2:5])
            if step == 0:
                raise GlossaError("a step of 0")
            self.store(frame, name, start)
            while (self.load(frame, name) <= end) if step > 0 else (self.load(frame, name) >= end):
                self.block(s[5], frame)
                self.store(frame, name, self.load(frame, name) + step)
                self.tick()
        elif kind == "call":
            unit = self.units.get(s[1])
            if not unit or unit["kind"] != "ΔΙΑΔΙΚΑΣΙΑ":
                raise GlossaError("no procedure " + s[1])
            self.invoke(unit, s[2], frame, by_reference=True)

    def invoke(self, unit, args, frame, by_reference):
        if len(args) != len(unit["params"]):
            raise GlossaError("%s takes %d arguments" % (unit["name"], len(unit["params"])))
        inner = {"types": dict(unit["types"]), "cells": {}}
        if unit["kind"] == "ΣΥΝΑΡΤΗΣΗ":
            inner["types"][unit["name"]] = unit["result"]
        for p, a in zip(unit["params"], args):
            if by_reference and a[0] == "var":
                # An argument passed by reference may still be without a value: the procedure gives it one.
                if a[1] not in frame["types"]:
                    raise GlossaError("not declared: " + a[1])
                frame["cells"].setdefault(a[1], [None])
                if inner["types"][p] != frame["types"][a[1]]:
                    raise GlossaError("argument type of " + p)
                inner["cells"][p] = frame["cells"][a[1]]
            else:
                self.store(inner, p, self.eval(a, frame))
        self.block(unit["body"], inner)
        if unit["kind"] == "ΣΥΝΑΡΤΗΣΗ":
            return self.load(inner, unit["name"])
        return None

    def eval(self, e, frame):
        kind = e[0]
        if kind in ("num", "text", "bool"):
            return e[1]
        if kind == "var":
            return self.load(frame, e[1])
        if kind == "not":
            v = self.eval(e[1], frame)
            if not isinstance(v, bool):
                raise GlossaError("ΟΧΙ of a value that is not logical")
            return not v
        if kind == "neg":
            v = self.eval(e[1], frame)
            if kind_of(v) not in ("int", "real"):
                raise GlossaError("minus of a value that is not a number")
            return -v
        if kind == "fn":
            if e[1] in BUILTINS:
                x = self.eval(e[2][0], frame)
                if kind_of(x) not in ("int", "real"):
                    raise GlossaError("a built-in function of a value that is not a number")
                f = {"Α_Μ": lambda v: int(math.trunc(v)), "Α_Τ": abs, "Τ_Ρ": math.sqrt, "ΗΜ": lambda v: math.sin(math.radians(v)),
                     "ΣΥΝ": lambda v: math.cos(math.radians(v)), "ΕΦ": lambda v: math.tan(math.radians(v)), "ΛΟΓ": math.log,
                     "Ε": math.exp}[e[1]]
                return f(x)
            unit = self.units.get(e[1])
            if not unit or unit["kind"] != "ΣΥΝΑΡΤΗΣΗ":
                raise GlossaError("no function " + e[1])
            return self.invoke(unit, e[2], frame, by_reference=False)
        op, a, b = e[1], self.eval(e[2], frame), self.eval(e[3], frame)
        ka, kb = kind_of(a), kind_of(b)
        numbers = ka in ("int", "real") and kb in ("int", "real")
        if op in ("ΚΑΙ", "Η"):
            if ka != "bool" or kb != "bool":
                raise GlossaError(op + " of values that are not logical")
            return (a and b) if op == "ΚΑΙ" else (a or b)
        if op in ("=", "<>", "<", "<=", ">", ">="):
            if not numbers and ka != kb:
                raise GlossaError("a %s compared with a %s" % (ka, kb))
            return {"=": a == b, "<>": a != b, "<": a < b, "<=": a <= b, ">": a > b, ">=": a >= b}[op]
        if not numbers:
            raise GlossaError("%s of values that are not numbers" % op)
        if op in ("DIV", "MOD"):
            if ka != "int" or kb != "int":
                raise GlossaError(op + " of numbers that are not whole")
            if b == 0:
                raise GlossaError("division by zero")
            q = abs(a) // abs(b) * (1 if (a >= 0) == (b >= 0) else -1)
            return q if op == "DIV" else a - b * q
        if op == "/":
            if b == 0:
                raise GlossaError("division by zero")
            return a / b
        return {"+": lambda: a + b, "-": lambda: a - b, "*": lambda: a * b, "^": lambda: a ** b}[op]()


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    try:
        p = Parser(text)
        units = []
        while p.peek()[0][1] != "EOF":
            units.append(p.unit())
        if not units or units[0]["kind"] != "ΠΡΟΓΡΑΜΜΑ":
            raise GlossaError("the program comes first")
    except (GlossaError, IndexError, KeyError, ValueError) as e:
        print("glossa: cannot read the program: %s" % e, file=sys.stderr)
        return 2
    sys.setrecursionlimit(10000)
    machine = Machine(units, sys.stdin.read().split("\n"))
    try:
        machine.run()
    except GlossaError as e:
        sys.stdout.flush()
        print("glossa: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
