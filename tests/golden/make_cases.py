#!/usr/bin/env python3
"""Writes the golden cases of brenvo-run under cases/: each case folder holds its charts
(main.brv is run), optionally input.txt (standard input), args (the command line, one
argument per line, "@CASE@" standing for the case folder), env (KEY=VALUE lines), and the
expected standard output, standard error and exit status. The expectations below are written
by hand from the program's rules; run this script after changing a case.
"""
import os
import shutil
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "tools"))
from brvchart import chart_text  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "cases")
ALL = {}

TRAP = ("timerRunner_Timer(). Εντοπισμός σφάλματος: \nΠηγή: Brenvo\nΠεριγραφή: {d}\n"
        "Αριθμός λάθους: {n}\n")
TYPE = TRAP.format(d="Ασυμβατότητα τύπων", n=13)
OVERFLOW = TRAP.format(d="Υπερχείλιση", n=6)
DIV0 = TRAP.format(d="Διαίρεση με το μηδέν", n=11)


def case(name, charts, out="", err="", status=0, input=None, args=None, env=None, files=None):
    ALL[name] = dict(charts=charts, out=out, err=err, status=status, input=input, args=args,
                     env=env, files=files or {})


def chain(*blocks, start=1):
    """Blocks numbered from start, joined in a straight line."""
    numbered = [(start + i,) + tuple(b) for i, b in enumerate(blocks)]
    lines = "-".join(str(b[0]) for b in numbered)
    return numbered, lines


def q(s):
    return '"' + s + '"'


# ---- numbers --------------------------------------------------------------------------------

ARITH = [
    ("ADD", "2", "3", "5"),
    ("SUBTRACT", "2", "5", "-3"),
    ("MULTIPLY", "2.5", "4", "10"),
    ("DIVIDE", "7", "2", "3.5"),
    ("DIVIDE", "1", "3", "0.333333333333333"),
    ("DIVIDE", "2", "3", "0.666666666666667"),
    ("ADD", "0.1", "0.2", "0.3"),
    ("MULTIPLY", "1000000", "1000000000", "1E+15"),
    ("MULTIPLY", "99999999", "9999999", "999999890000001"),
    ("SUBTRACT", "1e15", "1", "999999999999999"),
    ("ADD", "12345678901234567", "0", "1.23456789012346E+16"),
    ("DIVIDE", "1", "100000", "1E-05"),
    ("DIVIDE", "1", "10000", "0.0001"),
    ("MULTIPLY", "0", "-1", "0"),
    ("SUBTRACT", " 5 ", "2", "3"),
    ("ADD", "-1.5e3", "+2", "-1498"),
    ("MULTIPLY", "1e200", "1e100", "1E+300"),
    ("DIVIDE", "123456789", "1000", "123456.789"),
    ("MULTIPLY", "1.1", "1.1", "1.21"),
    ("ADD", "r1", "r1", "10"),
    ("DIVIDE", ".5", "4.", "0.125"),
]
blocks = [("START",)]
out = ""
for i, (op, a, b, want) in enumerate(ARITH, 1):
    blocks.append((op, a, b, f"r{i}"))
    blocks.append(("OUTPUT", f"{op} {a.strip()} {b} =", f"r{i}"))
    out += f"{op} {a.strip()} {b} = {want}\n"
blocks.append(("STOP",))
case("arithmetic", {"main": chain(*blocks)}, out=out)

# Decisions: each one prints which branch it took; both branches meet at a junction.
DECISIONS = [
    ("IF_EQUAL", "12abc", "12", "Ναι"),
    ("IF_LESS", "2", "10", "Ναι"),
    ("IF_EQUAL", "apple", "pear", "Ναι"),
    ("IF_GREATER", " 1 2 ", "11", "Ναι"),
    ("IF_EQUAL", "&HFF", "255", "Ναι"),
    ("IF_EQUAL", "&HFFFF", "-1", "Ναι"),
    ("IF_EQUAL", "&H10000", "65536", "Ναι"),
    ("IF_EQUAL", "&o17", "15", "Ναι"),
    ("IF_EQUAL", "1e2", "100", "Ναι"),
    ("IF_EQUAL", "1D2", "100", "Ναι"),
    ("IF_LESS", "3,5", "3.5", "Ναι"),
    ("IF_EQUAL", "", "0", "Ναι"),
    ("IF_EQUAL", q("5"), "5", "Όχι"),
    ("IF_LESS", "-.5", "0", "Ναι"),
    ("IF_GREATER", "1e400", "1e308", "Ναι"),
    ("IF_EQUAL", "x", "5", "Ναι"),
    ("IF_LESS", "10", "9", "Όχι"),
    ("IF_GREATER", "x", "x", "Όχι"),
    ("IF_GREATER_EQUAL", " 5 ", "5", "Ναι"),
    ("IF_GREATER_EQUAL", "4", "5", "Όχι"),
    ("IF_LESS_EQUAL", "2.5", "2.4", "Όχι"),
    ("IF_LESS_EQUAL", "-1", "1e-3", "Ναι"),
    ("IF_DIFFERENT", "1e3", "1000", "Όχι"),
    ("IF_DIFFERENT", "x", "6", "Ναι"),
]
blocks = [(1, "START"), (2, "DEFINITION", "x", "5")]
lines = "1-2"
out = ""
prev = 2
n = 3
for i, (op, a, b, want) in enumerate(DECISIONS):
    d, yes, no, join = n, n + 1, n + 2, n + 3
    label = f"{op} [{a}] [{b}]"
    blocks += [(d, op, a, b), (yes, "OUTPUT", label + " Ναι"), (no, "OUTPUT", label + " Όχι"),
               (join, "INTERSECTION")]
    # Captions written in other letter cases still select the branch.
    ycap, ncap = [("Ναι", "Όχι"), ("ναι", "όχι"), ("ΝΑΙ", "ΌΧΙ")][i % 3]
    if i % 2:
        lines += f" {prev}-{d} {d}-{yes}:{ycap} {d}-{no}:{ncap} {yes}-{join} {no}-{join}"
    else:  # the "Όχι" line first in line order
        lines += f" {prev}-{d} {d}-{no}:{ncap} {d}-{yes}:{ycap} {yes}-{join} {no}-{join}"
    out += f"{label} {want}\n"
    prev = join
    n += 4
blocks.append((n, "STOP"))
lines += f" {prev}-{n}"
case("decisions", {"main": (blocks, lines)}, out=out)


def failing(op, a, b, res="r"):
    blocks, lines = chain(("START",), ("OUTPUT", "πριν"), (op, a, b, res), ("OUTPUT", "μετά"), ("STOP",))
    return {"main": (blocks, lines)}


case("error_type_mismatch_decision", failing("IF_DIFFERENT", "apple", "pear"), out="πριν\n", err=TYPE, status=1)
case("error_type_mismatch_add", failing("ADD", "1", "apple"), out="πριν\n", err=TYPE, status=1)
case("error_empty_operand", failing("ADD", "", "1"), out="πριν\n", err=TYPE, status=1)
case("error_decimal_comma", failing("SUBTRACT", "2,5", "1"), out="πριν\n", err=TYPE, status=1)
case("error_quoted_number", failing("MULTIPLY", q("2"), "1"), out="πριν\n", err=TYPE, status=1)
case("error_division_by_zero", failing("DIVIDE", "1", "0"), out="πριν\n", err=DIV0, status=1)
case("error_zero_by_zero", failing("DIVIDE", "0", "0"), out="πριν\n", err=OVERFLOW, status=1)
case("error_overflow", failing("MULTIPLY", "1e200", "1e200"), out="πριν\n", err=OVERFLOW, status=1)
case("error_huge_operand", failing("ADD", "1e400", "1"), out="πριν\n", err=OVERFLOW, status=1)
# A counter kept by additions is read as a number and as a text, under a decimal comma.
case("counting_loop", {"main": (
    [(1, "START"), (2, "DEFINITION", "i", "0"), (3, "INTERSECTION"), (4, "IF_LESS", "i", "5"),
     (5, "ADD", "i", "1", "i"), (6, "JOIN", "i", q("!"), "j"), (7, "OUTPUT", "j=", "j"),
     (8, "IF_DIFFERENT", "i", "5"), (9, "SUBTRACT", "i", "7", "k"), (10, "OUTPUT", "k=", "k"),
     (11, "DIVIDE", "k", "4", "h"), (12, "OUTPUT", "h=", "h"), (13, "STOP")],
    "1-2-3-4 4-5:Ναι 5-3 4-6:Όχι 6-7-8 8-9:Όχι 9-10-11-12-13")},
    env={"LC_ALL": "el_GR.UTF-8"}, out="j= 5!\nk= -2\nh= -0,5\n")

# A tab is not a blank to the strict reading (error 13); the lenient reading skips it.
case("error_tab_in_number", {"main": (
    [(1, "START"), (2, "IF_EQUAL", "\t7\t", "7"), (3, "OUTPUT", "χαλαρή ανάγνωση: 7"),
     (4, "SUBTRACT", " 7 ", "1", "r"), (5, "OUTPUT", "αυστηρή με κενά:", "r"),
     (6, "ADD", "7\t", "1", "r"), (7, "OUTPUT", "μετά"), (8, "STOP")],
    "1-2 2-3:Ναι 3-4-5-6-7-8")},
    out="χαλαρή ανάγνωση: 7\nαυστηρή με κενά: 6\n", err=TYPE, status=1)
case("error_huge_fix", {"main": chain(("START",), ("FUNCTION", "FIX", "1e400", "r"), ("STOP",))},
     err=OVERFLOW, status=1)

# With a comma as the regional decimal separator.
blocks, lines = chain(
    ("START",),
    ("DIVIDE", "7", "2", "a"), ("OUTPUT", "7/2 =", "a"),
    ("ADD", "a", "1", "b"), ("OUTPUT", "a+1 =", "b"),
    ("MULTIPLY", "1e-7", "1,5", "c"), ("OUTPUT", "c =", "c"),
    ("FUNCTION", "FIX", "a", "f"), ("OUTPUT", "FIX(a) =", "f"),
    ("IF_LESS", "a", "3.1"),
    ("OUTPUT", "lenient 3,5 < 3.1"),
    ("SUBTRACT", "2.5", "1", "d"),
    ("STOP",))
lines += " 10-11:Ναι"
case("locale_decimal_comma", {"main": (blocks, lines)}, env={"LC_ALL": "el_GR.UTF-8"},
     out="7/2 = 3,5\na+1 = 4,5\nc = 1,5E-07\nFIX(a) = 3\nlenient 3,5 < 3.1\n", err=TYPE, status=1)

# ---- texts ----------------------------------------------------------------------------------

blocks, lines = chain(
    ("START",),
    ("JOIN", q("Γεια, "), q("κόσμε"), "j1"), ("OUTPUT", "", "j1"),
    ("DEFINITION", "s", q("με εισαγωγικά")), ("OUTPUT", "", "s"),
    ("JOIN", "s", "!", "j2"), ("OUTPUT", "", "j2"),
    ("DEFINITION", "t", "s"), ("OUTPUT", "", "t"),
    ("DEFINITION", "w", "abc"), ("JOIN", "w", "w", "c"), ("OUTPUT", "", "c"),
    ("JOIN", '"', "x", "d"), ("OUTPUT", "d=", "d"),
    ("JOIN", '"a"b"', "", "e"), ("OUTPUT", "", "e"),
    ("COMP", q("ABC"), q("abc"), "k1"), ("OUTPUT", "ABC~abc", "k1"),
    ("COMP", "a", "b", "k2"), ("OUTPUT", "a~b", "k2"),
    ("COMP", q("b"), "a", "k3"), ("OUTPUT", "b~a", "k3"),
    ("COMP", "Άλφα", "ΆΛΦΑ", "k4"), ("OUTPUT", "Άλφα~ΆΛΦΑ", "k4"),
    ("COMP", "", "", "k5"), ("OUTPUT", "~", "k5"),
    ("DEFINITION", "Όνομα", "1"), ("DEFINITION", "ΌΝΟΜΑ", "2"), ("OUTPUT", "όνομα:", "όνομα"),
    ("DEFINITION", "ΑΣ", "σίγμα"), ("OUTPUT", "ας:", "ας"),
    ("DEFINITION", "", "κενό όνομα"), ("OUTPUT", "[κενό]:", ""),
    ("STOP",))
case("strings", {"main": (blocks, lines)}, out="\n".join([
    "Γεια, κόσμε", '"με εισαγωγικά"', "με εισαγωγικά!", '"με εισαγωγικά"', "abcabc", "d= x",
    'a"b', "ABC~abc 0", "a~b -1", "b~a 1", "Άλφα~ΆΛΦΑ 0", "~ 0", "όνομα: 2", "ας: σίγμα",
    "[κενό]:"]) + "\n")
# The last output: p2 is empty, so p1 alone is printed.

# Appending to the first operand's own variable: a quoted text is unquoted first, a copy made
# before keeps its text, a text may be appended to itself, a counter becomes a text.
case("appending", {"main": chain(
    ("START",),
    ("DEFINITION", "s", q("ab")), ("JOIN", "s", "!", "s"), ("DEFINITION", "t", "s"),
    ("JOIN", "s", "x", "s"), ("JOIN", "s", "s", "s"), ("OUTPUT", "s=", "s"), ("OUTPUT", "t=", "t"),
    ("DEFINITION", "n", "5"), ("ADD", "n", "1", "n"), ("JOIN", "n", q("x"), "n"), ("OUTPUT", "n=", "n"),
    ("DEFINITION", "e", '""'), ("JOIN", "e", q("y"), "e"), ("JOIN", "e", "", "e"), ("OUTPUT", "e=", "e"),
    ("STOP",))},
    out="s= ab!xab!x\nt= ab!\nn= 6x\ne= y\n")

# A text that doubles at every step stops with error 14 once it would pass 2^24 characters.
case("error_text_too_long", {"main": (
    [(1, "START"), (2, "DEFINITION", "s", q("xy")), (3, "JOIN", "s", "s", "s")],
    "1-2-3 3-3")},
    err=TRAP.format(d="Ανεπαρκής χώρος για κείμενο", n=14), status=1)

# ---- input and output -----------------------------------------------------------------------

blocks, lines = chain(
    ("START",),
    ("INPUT", "Όνομα", "name"),
    ("OUTPUT", "Γεια σου,", "name"),
    ("OUTPUT", "Μόνο κείμενο"),
    ("OUTPUT", "", "name"),
    ("OUTPUT", ""),
    ("OUTPUT", "Άγνωστη:", "nosuch"),
    ("OUTPUT", "γραμμή 1\r\nγραμμή 2"),
    ("INPUT", "", "n"),
    ("ADD", "n", "1", "n1"), ("OUTPUT", "n+1 =", "n1"),
    ("INPUT", "κενό", "e"), ("OUTPUT", "e=", "e"),
    ("INPUT", "τελευταία", "z"), ("OUTPUT", "z=", "z"),
    ("STOP",))
case("input_output", {"main": (blocks, lines)},
     input="Μαρία\n41\r\n\n  με κενά  ",
     out="Όνομα >Μαρία\nΓεια σου, Μαρία\nΜόνο κείμενο\nΜαρία\n\nΆγνωστη: 0\nγραμμή 1\nγραμμή 2\n"
         " >41\nn+1 = 42\nκενό >\ne= \nτελευταία >  με κενά  \nz=   με κενά  \n")

blocks, lines = chain(("START",), ("OUTPUT", "αρχή"), ("INPUT", "Αριθμός", "x"), ("OUTPUT", "x=", "x"), ("STOP",))
case("input_end_of_input", {"main": (blocks, lines)}, out="αρχή\nΑριθμός >\n", status=1)

# ---- built-in functions ---------------------------------------------------------------------

blocks, lines = chain(
    ("START",),
    ("OUTPUT", "πριν"),
    ("FUNCTION", "clear", "", "c"), ("OUTPUT", "clear=", "c"),
    ("DEFINITION", "v", "12,5"),
    ("FUNCTION", "FIX", "v", "f1"), ("OUTPUT", "FIX(12,5) =", "f1"),
    ("FUNCTION", "fix", q("4.9"), "f2"), ("OUTPUT", "FIX(\"4.9\") =", "f2"),
    ("FUNCTION", "Fix", "-3.7", "f3"), ("OUTPUT", "FIX(-3.7) =", "f3"),
    ("FUNCTION", "FIX", "λέξη", "f4"), ("OUTPUT", "FIX(λέξη) =", "f4"),
    ("FUNCTION", "FIX", "&HFFFF", "f5"), ("OUTPUT", "FIX(&HFFFF) =", "f5"),
    ("FUNCTION", "FIX", "1e20", "f6"), ("OUTPUT", "FIX(1e20) =", "f6"),
    ("FUNCTION", "ExtractFileName", "C:\\dir\\b.txt", "x1"), ("OUTPUT", "", "x1"),
    ("FUNCTION", "EXTRACTFILENAME", q("/home/u/c.brv"), "x2"), ("OUTPUT", "", "x2"),
    ("FUNCTION", "EXTRACTFILENAME", "plain", "x3"), ("OUTPUT", "", "x3"),
    ("FUNCTION", "", "x", "y"), ("OUTPUT", "κενό όνομα:", "y"),
    ("FUNCTION", "FILEDIALOG", "gif,jpg", "p1"), ("OUTPUT", "p1=", "p1"),
    ("FUNCTION", "FileDialog", "bmp", "p2"), ("OUTPUT", "p2=", "p2"),
    ("FUNCTION", "FILEDIALOG", "", "p3"), ("OUTPUT", "p3=", "p3"),
    ("FUNCTION", "FILEDIALOG", "", ""),
    ("OUTPUT", "τέλος"),
    ("STOP",))
case("builtins", {"main": (blocks, lines)}, input="/tmp/εικόνα.gif\n\n",
     out="πριν\nclear= \nFIX(12,5) = 12\nFIX(\"4.9\") = 4\nFIX(-3.7) = -3\nFIX(λέξη) = 0\n"
         "FIX(&HFFFF) = -1\nFIX(1e20) = 1E+20\nb.txt\nc.brv\nplain\nκενό όνομα: \np1= /tmp/εικόνα.gif\np2= \n"
         "p3= \nτέλος\n")

# ---- chart calls ----------------------------------------------------------------------------

main, lines = chain(
    ("START", "k"),
    ("DEFINITION", "k", "7"),
    ("DEFINITION", "Param", "0"),
    ("DEFINITION", "n", "5"),
    ("DEFINITION", "a", "1"), ("DEFINITION", "b", "2"),
    ("FUNCTION", "sq", "n", "r"),
    ("OUTPUT", "r=", "r"), ("OUTPUT", "k=", "k"), ("OUTPUT", "Param=", "Param"),
    ("FUNCTION", "sq", "3", ""),
    ("OUTPUT", "r=", "r"), ("OUTPUT", "RETURN=", "RETURN"), ("OUTPUT", "loc=", "loc"),
    ("FUNCTION", "ab", "", "r"),
    ("OUTPUT", "a=", "a"), ("OUTPUT", "b=", "b"), ("OUTPUT", "c=", "c"), ("OUTPUT", "r=", "r"),
    ("STOP",))
sq = chain(
    ("START", " k , loc "),
    ("MULTIPLY", "Param", "Param", "RETURN"),
    ("DEFINITION", "k", "99"), ("DEFINITION", "loc", "1"),
    ("OUTPUT", "στο sq: Param=", "Param"),
    ("STOP",))
ab = chain(
    ("START", "a,,b"),
    ("DEFINITION", "a", "10"), ("DEFINITION", "b", "20"), ("DEFINITION", "c", "30"),
    ("STOP",))
case("calls_and_locals", {"main": (main, lines), "sq": sq, "ab": ab},
     out="στο sq: Param= 5\nr= 25\nk= 7\nParam= 0\nστο sq: Param= 3\nr= 25\nRETURN= 9\nloc= loc\n"
         "a= 1\nb= 20\nc= 30\nr= 9\n")

# On Linux a backslash is a character of a file name: "a\\b" is the chart a\b.brv beside main, and
# the run comes back from it to main.
main = chain(("START",), ("DEFINITION", "Param", "0"), ("FUNCTION", "a\\b", "4", "r"),
             ("OUTPUT", "πίσω:", "r"), ("STOP",))
backslash = chain(("START",), ("MULTIPLY", "Param", "2", "RETURN"), ("OUTPUT", "στο a\\b:", "Param"),
                  ("STOP",))
case("call_backslash_name", {"main": main, "a\\b": backslash}, out="στο a\\b: 4\nπίσω: 8\n")

# A chart in another folder could never be returned from (the return looks for main in sub/):
# the call is refused before anything of it is read.
main = chain(("START",), ("FUNCTION", "sub/x", "4", "r"), ("OUTPUT", "πίσω:", "r"), ("STOP",))
case("call_into_subfolder", {"main": main, "sub/x": chain(("START",), ("OUTPUT", "στο sub/x"), ("STOP",))},
     err="Η κλήση του διαγράμματος \"sub/x.brv\" απορρίφθηκε: ένα διάγραμμα καλεί μόνο διαγράμματα του "
         "φακέλου του, όχι υποφακέλων ή άλλων φακέλων.\n"
         "Δεν είναι δυνατό το άνοιγμα της συνάρτησης: sub/x\n", status=1)

# "PARAM" is never created: without a variable like Param the argument does not arrive.
main = chain(
    ("START",),
    ("FUNCTION", "show", "x"),
    ("DEFINITION", "pArAm", "αρχική"),
    ("FUNCTION", "show", q("τιμή")),
    ("OUTPUT", "μετά:", "PARAM"),
    ("STOP",))
show = chain(("START",), ("JOIN", "PARAM", "", "p"), ("OUTPUT", "PARAM ->", "p"), ("STOP",))
case("param_reserved_name", {"main": main, "show": show},
     out="PARAM -> PARAM\nPARAM -> τιμή\nμετά: αρχική\n")

fact_main = chain(("START",), ("DEFINITION", "Param", "0"), ("FUNCTION", "fact", "6", "r"),
                  ("OUTPUT", "6! =", "r"), ("STOP",))
fact = ([(1, "START", "n"), (2, "DEFINITION", "n", "Param"), (3, "IF_GREATER", "n", "1"),
         (4, "SUBTRACT", "n", "1", "m"), (5, "FUNCTION", "fact", "m", "f"),
         (6, "MULTIPLY", "n", "f", "RETURN"), (7, "DEFINITION", "RETURN", "1"), (8, "STOP")],
        "1-2-3 3-4:Ναι 3-7:Όχι 4-5-6-8 7-8")
case("recursion_factorial", {"main": fact_main, "fact": fact}, out="6! = 720\n")

# rec calls itself while n < limit; every level holds a frame of five entries and its local n.
rec = ([(1, "START", "n"), (2, "DEFINITION", "n", "Param"), (3, "IF_LESS", "n", "limit"),
        (4, "ADD", "n", "1", "m"), (5, "FUNCTION", "rec", "m"), (6, "OUTPUT", "βάθος", "n"),
        (7, "STOP")],
       "1-2-3 3-4:Ναι 3-6:Όχι 4-5-7 6-7")


def rec_main(locals_, limit):
    return chain(("START", locals_), ("DEFINITION", "Param", "0"), ("DEFINITION", "limit", limit),
                 ("FUNCTION", "rec", "1"), ("OUTPUT", "τέλος"), ("STOP",))


# 5 + 4 locals + 40 levels x 6 = 249 entries: the stack is exactly full.
case("recursion_to_full_stack", {"main": rec_main("a,b,c,d", "40"), "rec": rec}, out="βάθος 40\nτέλος\n")
# One level more: the first push of the 41st call overflows.
case("recursion_one_past_full", {"main": rec_main("a,b,c,d", "41"), "rec": rec},
     err="Υπερχείλιση σωρού!\n", status=1)
# 5 + 40 x 6 = 245: the 41st call's fifth push (the return address) overflows; the run is over
# even though the called chart is still loaded.
case("recursion_last_push_overflows", {"main": rec_main("", "41"), "rec": rec},
     err="Υπερχείλιση σωρού!\n", status=1)

# ---- failures -------------------------------------------------------------------------------

case("no_start_block", {"main": chain(("OUTPUT", "x"), ("STOP",))},
     err="Το αντικείμενο: START - δεν υπάρχει!\n", status=1)
case("block_not_connected", {"main": ([(1, "START"), (2, "OUTPUT", "α"), (3, "STOP")], "1-2")},
     out="α\n", err="Το αντικείμενο: id2 - δεν είναι συνδεδεμένο!\n", status=1)
case("decision_missing_branch", {"main": (
    [(1, "START"), (2, "INTERSECTION"), (3, "OUTPUT", "πρώτη γραμμή"), (4, "OUTPUT", "δεύτερη γραμμή"),
     (5, "IF_EQUAL", "1", "1"), (6, "STOP"), (7, "STOP")],
    "1-2 2-3:Όχι 2-4 3-5 4-5 5-6:Όχι 5-7")},
    out="πρώτη γραμμή\n", err="Το αντικείμενο: id5 - δεν είναι συνδεδεμένο με: Ναι\n", status=1)
case("line_to_missing_block", {"main": ([(1, "START"), (2, "STOP")], "1-9")}, status=1)
# A line record with an empty end is refused while the chart is read; the run goes on without it
# and the message comes first, as reading the chart reports it.
case("line_with_empty_end", {"main": ([(1, "START"), (2, "OUTPUT", "α"), (3, "STOP")],
                                      [("id1", "id2", ""), ("", "id3", ""), ("id2", "id3", "")])},
     out="α\n", err="Cannot make a link!!!!\n")
case("endless_loop_step_limit", {"main": ([(1, "START"), (2, "INTERSECTION"), (3, "INTERSECTION")], "1-2-3-2")},
     args=["--max-steps", "100", "@CASE@/main.brv"],
     err="brenvo-run: η εκτέλεση σταμάτησε μετά από 100 βήματα (--max-steps).\n", status=1)
case("unexpected_action", {"main": chain(("START",), ("PRINT", "x"), ("STOP",))},
     err="timerRunner_Timer(). Αναπάντεχη ενέργεια!: PRINT\n", status=1)
case("window_object_without_window", {"main": chain(("START",), ("DEFINITION", "x", "3.5"), ("STOP",))},
     err="Αυτή η λειτουργία απαιτεί\nτο άνοιγμα παραθύρου!\n", status=1)
case("window_block", {"main": chain(("START",), ("OUTPUT", "πριν"),
                                     ("WINDOW", "4365|3585|", "", "||"), ("OUTPUT", "μετά"), ("STOP",))},
     out="πριν\n",
     err="Το αντικείμενο: id3 ανοίγει παράθυρο χρήστη, που χρειάζεται το πρόγραμμα Brenvo.\n"
         "Το brenvo-run εκτελεί διαγράμματα χωρίς παράθυρα· η εκτέλεση σταματά.\n", status=1)
case("sql_notice", {"main": chain(("START",), ("SQL", "db", "SELECT 1"), ("OUTPUT", "μετά"), ("STOP",))},
     out="μετά\n",
     err="SQL no longer supported! Sorry! e-mail: brenvo-support@example.org if you have any questions!\n")

case("call_missing_chart", {"main": chain(("START",), ("FUNCTION", "nosuch", "1", "r"), ("STOP",))},
     err="Δεν είναι δυνατό το άνοιγμα της συνάρτησης: nosuch\n", status=1)
case("call_not_a_chart", {"main": chain(("START",), ("FUNCTION", "junk"), ("STOP",))},
     files={"junk.brv": b"hello\r\n"},
     err="Δεν είναι αρχείο του συγκεκριμένου προγράμματος!\n"
         "Δεν είναι δυνατό το άνοιγμα της συνάρτησης: junk\n", status=1)
cut = chart_text(*chain(("START",), ("STOP",))).encode("cp1253")
cut = b"\r\n".join(cut.split(b"\r\n")[:10]) + b"\r\n"
case("call_truncated_chart", {"main": chain(("START",), ("FUNCTION", "cut"), ("STOP",))},
     files={"cut.brv": cut},
     err="Πρόβλημα στο άνοιγμα: @DIR@/cut.brv\n"
         "Γραμμή 11: το αρχείο τελείωσε πριν από το τέλος του διαγράμματος.\n"
         "Δεν είναι δυνατό το άνοιγμα της συνάρτησης: cut\n", status=1)
case("call_without_next_block", {"main": ([(1, "START"), (2, "FUNCTION", "sub"), (3, "STOP")], "1-2"),
                                 "sub": chain(("START",), ("STOP",))},
     err="Το αντικείμενο: id2 - δεν είναι συνδεδεμένο!\nΗ συνάρτηση δεν είναι συνδεδεμένη!\n", status=1)
case("called_chart_without_start", {"main": chain(("START",), ("FUNCTION", "nostart"), ("STOP",)),
                                    "nostart": chain(("OUTPUT", "x"), ("STOP",))},
     err="Το αντικείμενο: START - δεν υπάρχει!\n", status=1)
# A second start block pushes two more entries than the end block pops, so the return reads
# saved locals as its chart name and return address.
case("return_to_unloadable_chart", {
    "main": chain(("START",), ("FUNCTION", "sub"), ("OUTPUT", "πίσω"), ("STOP",)),
    "sub": chain(("START",), ("START", "x,y"), ("STOP",))},
    err="Αδύνατη η επιστροφή στη συνάρτηση κλήσης\nΗ στοίβα περιέχει λάθος δεδομένα για επιστροφή CS: x\n",
    status=1)
case("return_to_missing_block", {
    "main": chain(("START",), ("FUNCTION", "sub"), ("OUTPUT", "πίσω"), ("STOP",)),
    "sub": chain(("START",), ("JOIN", "main", q(".brv"), "x"), ("DEFINITION", "y", "id99"),
                 ("START", "x,y"), ("STOP",))},
    err="Αδύνατη η επιστροφή στη συνάρτηση κλήσης.\n"
        "Η στοίβα περιέχει λανθασμένη διεύθυνση επιστροφής IP: id99\n", status=1)

# ---- shapes the code export writes as loops, decisions, calls and block-number loops ----------

case("shape_while_loop", {"main": (
    [(1, "START"), (2, "DEFINITION", "i", "1"), (3, "INTERSECTION"), (4, "IF_LESS_EQUAL", "i", "3"),
     (5, "OUTPUT", "i =", "i"), (6, "ADD", "i", "1", "i"), (7, "OUTPUT", "τέλος"), (8, "STOP")],
    "1-2-3-4 4-5:Ναι 5-6-3 4-7:Όχι 7-8")},
    out="i = 1\ni = 2\ni = 3\nτέλος\n")
case("shape_if_else", {"main": (
    [(1, "START"), (2, "INPUT", "Αριθμός", "n"), (3, "IF_GREATER", "n", "0"), (4, "OUTPUT", "θετικός"),
     (5, "OUTPUT", "όχι θετικός"), (6, "INTERSECTION"), (7, "OUTPUT", "n =", "n"), (8, "STOP")],
    "1-2-3 3-4:Ναι 3-5:Όχι 4-6 5-6 6-7-8")},
    input="-4\n", out="Αριθμός >-4\nόχι θετικός\nn = -4\n")
case("shape_call", {
    "main": chain(("START",), ("DEFINITION", "Param", "0"), ("FUNCTION", "square", "7", "r"),
                  ("OUTPUT", "7 * 7 =", "r"), ("STOP",)),
    "square": chain(("START", "k"), ("DEFINITION", "k", "Param"), ("MULTIPLY", "k", "k", "RETURN"), ("STOP",))},
    out="7 * 7 = 49\n")
# A line into the middle of a loop: the loop has two entries.
case("shape_jump_into_loop", {"main": (
    [(1, "START"), (2, "DEFINITION", "i", "0"), (3, "IF_EQUAL", "i", "1"), (4, "OUTPUT", "α", "i"),
     (5, "OUTPUT", "β", "i"), (6, "ADD", "i", "1", "i"), (7, "IF_LESS", "i", "3"), (8, "STOP")],
    "1-2-3 3-4:Ναι 3-5:Όχι 4-5-6-7 7-4:Ναι 7-8:Όχι")},
    out="β 0\nα 1\nβ 1\nα 2\nβ 2\n")
# The called chart's locals rewrite the return frame so that the return lands on another block of
# the caller (id4 instead of id3).
case("return_lands_elsewhere", {
    "main": chain(("START",), ("FUNCTION", "sub"), ("OUTPUT", "πίσω"), ("OUTPUT", "τέλος"), ("STOP",)),
    "sub": chain(("START",), ("JOIN", "main", q(".brv"), "x"), ("DEFINITION", "y", "id4"),
                 ("START", "x,y"), ("STOP",))},
    out="τέλος\n",
    err="Αδύνατη η επιστροφή στη συνάρτηση κλήσης\nΗ στοίβα περιέχει λάθος δεδομένα για επιστροφή CS: PARAM\n",
    status=1)

# ---- the command line -----------------------------------------------------------------------

USAGE = ("Usage: brenvo-run [--max-steps N] CHART\n"
         "Runs the flowchart CHART (.brv) without windows, from its first start block.\n"
         "Printed lines go to standard output, input blocks read lines from standard input,\n"
         "messages go to standard error. Charts that CHART calls are found in its folder.\n"
         "  --max-steps N   stop the run after N steps\n"
         "Exit status: 0 when the run ended at the end block of CHART, 1 when it ended any\n"
         "other way, 2 when the command line is wrong or CHART cannot be loaded.\n")
case("usage_without_chart", {}, args=[], err="brenvo-run: no chart given\n" + USAGE, status=2)
case("usage_bad_step_limit", {"main": chain(("START",), ("STOP",))}, args=["--max-steps", "0", "@CASE@/main.brv"],
     err="brenvo-run: --max-steps needs a positive whole number\n" + USAGE, status=2)
case("missing_chart_file", {}, args=["@CASE@/nosuch.brv"],
     err="Το αρχείο: @CASE@/nosuch.brv\nΔεν υπάρχει.\n", status=2)
case("chart_not_a_project_file", {}, files={"main.brv": b"just text\r\n"},
     err="Δεν είναι αρχείο του συγκεκριμένου προγράμματος!\n", status=2)


# ---- the examples shipped with the program (data/Examples), answered with 5 ----------------

def example(name, file, out, input="5\n5\n", err="", status=0, args=()):
    case(name, {}, args=list(args) + ["../../../data/Examples/" + file], input=input, out=out, err=err,
         status=status)


example("example_factorial", "factorial.brv", "Δώσε έναν ακέραιο n: >5\nn! = 120\n")
example("example_factorial_regular", "factorial_regular.brv", "Δώσε έναν ακέραιο n: >5\nn! = 120\n")
example("example_power", "power.brv",
        "Δώσε τη βάση: >5\nΔώσε τον εκθέτη (ακέραιο, 0 ή πάνω): >5\nΔύναμη = 3125\n")
example("example_hello", "test00_hello.brv", "Hello World\n", input=None)
example("example_comp", "test04_comp.brv",
        "Πρώτο κείμενο: >5\nΔεύτερο κείμενο: >5\nΤα κείμενα είναι ίδια\nΑποτέλεσμα COMP: 0\n")
example("example_comp_before", "test04_comp.brv",
        "Πρώτο κείμενο: >άλφα\nΔεύτερο κείμενο: >Βήτα\nΤο πρώτο προηγείται\nΑποτέλεσμα COMP: -1\n",
        input="άλφα\nΒήτα\n")
# The continuous run never reaches its end; the step limit stops it.
example("example_continuous_run", "test05_if.brv", "".join(f"Βήμα {i}\n" for i in range(1, 25)), input=None,
        args=["--max-steps", "100"], err="brenvo-run: η εκτέλεση σταμάτησε μετά από 100 βήματα (--max-steps).\n",
        status=1)
example("example_concat", "test06_concat.brv", "Πώς σε λένε; >5\nΓεια σου, 5!\n")
example("example_loop_1", "test07_loop.brv", "Μέχρι πού να μετρήσω; >5\n" + "".join(f"i = {i}\n" for i in range(1, 6)))
example("example_loop_2", "test08_loop.brv", "Δώσε n: >5\nΆθροισμα = 15\n")
example("example_call", "test10_call.brv", "Δώσε έναν αριθμό: >5\nΤο τετράγωνο είναι 25\n")
example("example_scroll", "test11_scroll.brv",
        "".join(f"Γραμμή {i}\n" for i in range(1, 61)) + "Τέλος κύλισης\n", input=None)
example("example_sql", "test09_sql.brv", "Η SQL δεν υποστηρίζεται πια\n", input=None,
        err="SQL no longer supported! Sorry! e-mail: brenvo-support@example.org if you have any questions!\n")


def write_all():
    if os.path.isdir(CASES):
        shutil.rmtree(CASES)
    for name, c in ALL.items():
        d = os.path.join(CASES, name)
        os.makedirs(d)
        for chart, (blocks, lines) in c["charts"].items():
            os.makedirs(os.path.dirname(os.path.join(d, chart + ".brv")), exist_ok=True)
            with open(os.path.join(d, chart + ".brv"), "wb") as f:
                f.write(chart_text(blocks, lines).encode("cp1253"))
        for fname, data in c["files"].items():
            with open(os.path.join(d, fname), "wb") as f:
                f.write(data)
        if c["input"] is not None:
            with open(os.path.join(d, "input.txt"), "wb") as f:
                f.write(c["input"].encode("utf-8"))
        if c["args"] is not None:
            with open(os.path.join(d, "args"), "wb") as f:
                f.write("".join(a + "\n" for a in c["args"]).encode("utf-8"))
        if c["env"]:
            with open(os.path.join(d, "env"), "wb") as f:
                f.write("".join(f"{k}={v}\n" for k, v in c["env"].items()).encode("utf-8"))
        for ext, text in (("out", c["out"]), ("err", c["err"]), ("status", f"{c['status']}\n")):
            with open(os.path.join(d, "expected." + ext), "wb") as f:
                f.write(text.replace("@CASE@", name).encode("utf-8"))


if __name__ == "__main__":
    write_all()
    print(f"{len(ALL)} cases written to {CASES}")
