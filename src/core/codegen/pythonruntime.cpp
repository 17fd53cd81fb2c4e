// The Python runtime of exported programs, kept as one text.
#include "codegen/pythonruntime.h"

namespace brenvo {

namespace {

// Runs an exported chart in Python, holding chart values as text and turning them into numbers
// inside one operation. Chart calls share _cells, _sp and _current: call pushes PARAM, the
// argument, the result name, the caller's file name and the return tag, so the argument stands at
// _sp + 3, where argument() reads it, and finish pops the five in reverse. run first pushes five
// entries of the same shape; its CS-OS in the file name's place tells finish that the outermost
// chart has ended, with status 0 if nothing stopped the run before. Stop and _Trap unwind to run,
// which flushes both outputs and exits.
const char kSource[] = R"PYRT(import codecs as _codecs
import os as _os
import sys as _sys

_OUT = _sys.stdout.buffer
_ERR = _sys.stderr.buffer
_IN = _sys.stdin.buffer if _sys.stdin is not None else None
try:
    _INTERACTIVE = _os.isatty(0)
except OSError:
    _INTERACTIVE = False


class Stop(Exception):
    """The run is over: status 0 at the end block of the outermost chart, 1 otherwise."""

    def __init__(self, status):
        Exception.__init__(self, status)
        self.status = status


class _Trap(Exception):
    """A run-time error: the trap reports it and the run ends."""

    def __init__(self, number):
        Exception.__init__(self, number)
        self.number = number


_DESCRIPTIONS = {6: "Υπερχείλιση", 7: "Ανεπαρκής μνήμη", 9: "Δείκτης εκτός περιοχής", 11: "Διαίρεση με το μηδέν",
                 13: "Ασυμβατότητα τύπων", 14: "Ανεπαρκής χώρος για κείμενο"}
_MAX_TEXT = 1 << 24  # the longest text a run may make (UTF-16 units); longer ones: error 14
_running = True      # the run goes on (False once it has been stopped)


def _terminate():
    global _running
    _running = False


# ---- console and messages ----

def _bytes(text):
    return text.replace("\r\n", "\n").replace("\r", "\n").encode("utf-8", "replace")


def msg(text):
    """A message of the run (the message window): on standard error."""
    _OUT.flush()
    _ERR.write(_bytes(text) + b"\n")
    _ERR.flush()


def show(text):
    """An output block: the text and a line break."""
    _OUT.write(_bytes(text) + b"\n")


def _length(t):
    """Length of a text in UTF-16 units, as the run counts it."""
    n = len(t)
    if n > _MAX_TEXT // 2:
        n += sum(1 for c in t if c > "\uffff")
    return n


def _read():
    """One line of standard input without its end; None at the end of input. A line longer than
    the longest text is cut to one character more than that; the rest of it is read piece by
    piece and dropped, so that an endless line costs no more memory than the longest text."""
    if _IN is None:
        return None
    decoder = _codecs.getincrementaldecoder("utf-8")("replace")
    parts = []
    length = 0
    got = False
    while True:
        piece = _IN.readline(1 << 16)
        if not piece:
            break
        got = True
        ended = piece.endswith(b"\n")
        if ended:
            piece = piece[:-1]
        if length <= _MAX_TEXT:
            part = decoder.decode(piece)
            parts.append(part)
            length += _length(part)
        if ended:
            break
    if not got:
        return None
    if length <= _MAX_TEXT:
        parts.append(decoder.decode(b"", True))
    text = "".join(parts)
    if _length(text) > _MAX_TEXT:
        while _length(text) > _MAX_TEXT + 1:
            text = text[:_MAX_TEXT + 1 - (_length(text) - len(text))]
        return text
    if text.endswith("\r"):
        text = text[:-1]
    return text


def read_line(prompt):
    """An input block: shows the prompt and reads one line; no more input ends the run."""
    _OUT.write(_bytes(prompt + " >"))
    _OUT.flush()
    line = _read()
    if line is None:
        _OUT.write(b"\n")
        _OUT.flush()
        raise Stop(1)
    if not _INTERACTIVE:
        _OUT.write(_bytes(line) + b"\n")
    if _length(line) > _MAX_TEXT:
        raise _Trap(14)
    return line


# ---- numbers: every value is a text; numbers live inside one action ----

# Languages that write a decimal comma, for systems where the user's locale is not installed.
_COMMA_LANGUAGES = set("af az be bg bs ca cs da de el es et eu fi fo fr gl hr hu hy id is it ka kk ky lt lv mk "
                       "mn nb nl nn no pl pt ro ru sk sl sq sr sv tr uk uz vi".split())


def _decimal_separator():
    """The user's regional decimal separator."""
    try:
        import locale
        locale.setlocale(locale.LC_NUMERIC, "")
        point = locale.localeconv()["decimal_point"]
        locale.setlocale(locale.LC_NUMERIC, "C")
        return point[:1] or "."
    except Exception:
        pass
    name = ""
    for variable in ("LC_ALL", "LC_NUMERIC", "LANG"):
        name = _os.environ.get(variable, "")
        if name:
            break
    name = name.split(".")[0].split("@")[0]
    if name in ("de_CH", "de_LI", "it_CH", "es_MX", "es_US"):
        return "."
    return "," if name.split("_")[0] in _COMMA_LANGUAGES else "."


_DEC = _decimal_separator()
_DIGITS = "0123456789"
_BLANKS = " \t\n"


def _compose(digits, exponent):
    """The double of digits x 10^exponent; (value, overflowed)."""
    digits = digits.lstrip("0")
    if not digits:
        return 0.0, False
    if exponent == 0 and len(digits) <= 15:
        return float(int(digits)), False
    value = float(digits + "e" + str(exponent))
    return value, value == float("inf")


def _radix(t, i, radix):
    """"&H" / "&O" integers, typed as the smallest of 16 and 32 bits that holds them."""
    value = 0
    big = 0.0
    use_big = False
    count = 0
    while i < len(t):
        c = t[i]
        i += 1
        if c in _BLANKS:
            continue
        d = "0123456789abcdef".find(c.lower()) if c.isascii() and c.isalnum() else -1
        if d < 0 or d >= radix:
            break
        count += 1
        if not use_big and value > ((1 << 64) - 1 - d) // radix:
            use_big = True
            big = float(value)
        if use_big:
            big = big * radix + d
        else:
            value = value * radix + d
    if count == 0:
        return 0.0
    if use_big:
        return big
    if value <= 0xFFFF:
        return float(value - 0x10000 if value >= 0x8000 else value)
    if value <= 0xFFFFFFFF:
        return float(value - 0x100000000 if value >= 0x80000000 else value)
    return float(value)


def _lenient(t):
    """Lenient reading: the leading number of the text, 0 when there is none."""
    if len(t) < 16 and t.isdigit() and t.isascii():
        return float(int(t))  # plain digits, the common case: read at once
    n = len(t)
    i = 0
    while i < n and t[i] in _BLANKS:
        i += 1
    if i >= n:
        return 0.0
    if t[i] == "&":
        i += 1
        while i < n and t[i] in _BLANKS:
            i += 1
        if i >= n:
            return 0.0
        if t[i] in "hH":
            return _radix(t, i + 1, 16)
        if t[i] in "oO":
            return _radix(t, i + 1, 8)
        return 0.0
    negative = False
    if t[i] in "+-":
        negative = t[i] == "-"
        i += 1
    digits = []
    fraction = 0
    point = False
    while i < n:
        c = t[i]
        if c in _BLANKS:
            pass
        elif c in _DIGITS:
            digits.append(c)
            if point:
                fraction += 1
        elif c == "." and not point:
            point = True
        else:
            break
        i += 1
    if not digits:
        return 0.0
    exponent = 0
    if i < n and t[i] in "eEdD":
        j = i + 1
        while j < n and t[j] in _BLANKS:
            j += 1
        exp_negative = False
        if j < n and t[j] in "+-":
            exp_negative = t[j] == "-"
            j += 1
        value = 0
        while j < n:
            c = t[j]
            j += 1
            if c in _BLANKS:
                continue
            if c not in _DIGITS:
                break
            if value < 100000:
                value = value * 10 + int(c)
        exponent = -value if exp_negative else value
    v = _compose("".join(digits), exponent - fraction)[0]
    return -v if negative else v


def _strict(t):
    """Strict reading: the whole text must be one number (error 13, or 6 beyond the range)."""
    if len(t) < 16 and t.isdigit() and t.isascii():
        return float(int(t))  # plain digits, the common case: read at once
    begin = 0
    end = len(t)
    while begin < end and t[begin] == " ":
        begin += 1
    while end > begin and t[end - 1] == " ":
        end -= 1
    if begin == end:
        raise _Trap(13)
    i = begin
    negative = False
    if t[i] in "+-":
        negative = t[i] == "-"
        i += 1
    digits = []
    fraction = 0
    point = False
    while i < end:
        c = t[i]
        if c in _DIGITS:
            digits.append(c)
            if point:
                fraction += 1
        elif c == _DEC and not point:
            point = True
        else:
            break
        i += 1
    if not digits:
        raise _Trap(13)
    exponent = 0
    if i < end and t[i] in "eE":
        i += 1
        exp_negative = False
        if i < end and t[i] in "+-":
            exp_negative = t[i] == "-"
            i += 1
        count = 0
        while i < end and t[i] in _DIGITS:
            if exponent < 100000:
                exponent = exponent * 10 + int(t[i])
            i += 1
            count += 1
        if count == 0:
            raise _Trap(13)
        if exp_negative:
            exponent = -exponent
    if i != end:
        raise _Trap(13)
    v, overflowed = _compose("".join(digits), exponent - fraction)
    if overflowed:
        raise _Trap(6)
    return -v if negative else v


def _write(v):
    """Number writing: up to 15 significant digits."""
    if v == 0:
        return "0"
    if abs(v) < 1e15 and v == int(v):
        return str(int(v))
    return ("%.15g" % v).replace("e", "E").replace(".", _DEC)


def _finite(r):
    if r != r or r in (float("inf"), float("-inf")):
        raise _Trap(6)
    return _write(r)


# Texts known to be whole numbers that every reading gives exactly (plain digits, at most 15 of
# them, and what the arithmetic below writes), with their numbers: a counting loop reads its
# numbers once. Below _EXACT integer arithmetic gives what double arithmetic gives, written
# the same way.
_EXACT = 10 ** 15
_known = {}


def _remember(t, x):
    if len(_known) >= 4096:
        _known.clear()
    _known[t] = x


def _int_of(t):
    """The whole number of a known or plain-digit text; None for any other text."""
    x = _known.get(t)
    if x is None and len(t) < 16 and t.isdigit() and t.isascii():
        x = int(t)
        _remember(t, x)
    return x


def _pair(a, b):
    """Both texts as whole numbers, or None."""
    x = _int_of(a)
    y = _int_of(b)
    return None if x is None or y is None else (x, y)


def _written(r):
    """The text of a whole number below _EXACT, remembered."""
    t = str(r)
    if len(_known) >= 4096:
        _known.clear()
    _known[t] = r
    return t


def add(a, b):
    x = _known.get(a)
    y = _known.get(b)
    if x is None or y is None:
        p = _pair(a, b)
        if p is None:
            return _finite(_strict(a) + _strict(b))
        x, y = p
    r = x + y
    if -_EXACT < r < _EXACT:
        return _written(r)
    return _finite(float(x) + float(y))


def sub(a, b):
    x = _known.get(a)
    y = _known.get(b)
    if x is None or y is None:
        p = _pair(a, b)
        if p is None:
            return _finite(_strict(a) - _strict(b))
        x, y = p
    r = x - y
    if -_EXACT < r < _EXACT:
        return _written(r)
    return _finite(float(x) - float(y))


def mul(a, b):
    p = _pair(a, b)
    if p is None:
        return _finite(_strict(a) * _strict(b))
    r = p[0] * p[1]
    if -_EXACT < r < _EXACT:
        return _written(r)
    return _finite(float(p[0]) * float(p[1]))


def div(a, b):
    x, y = _strict(a), _strict(b)
    if y == 0:
        raise _Trap(6 if x == 0 else 11)
    try:
        return _finite(x / y)
    except OverflowError:
        raise _Trap(6)


# Decisions: the first three read leniently, the others strictly.
def eq(a, b):
    x = _known.get(a)
    y = _known.get(b)
    if x is None or y is None:
        p = _pair(a, b)
        if p is None:
            return _lenient(a) == _lenient(b)
        x, y = p
    return x == y


def lt(a, b):
    x = _known.get(a)
    y = _known.get(b)
    if x is None or y is None:
        p = _pair(a, b)
        if p is None:
            return _lenient(a) < _lenient(b)
        x, y = p
    return x < y


def gt(a, b):
    x = _known.get(a)
    y = _known.get(b)
    if x is None or y is None:
        p = _pair(a, b)
        if p is None:
            return _lenient(a) > _lenient(b)
        x, y = p
    return x > y


def ge(a, b):
    p = _pair(a, b)
    if p is None:
        x, y = _strict(a), _strict(b)
        return x >= y
    return p[0] >= p[1]


def le(a, b):
    p = _pair(a, b)
    if p is None:
        x, y = _strict(a), _strict(b)
        return x <= y
    return p[0] <= p[1]


def ne(a, b):
    p = _pair(a, b)
    if p is None:
        x, y = _strict(a), _strict(b)
        return x != y
    return p[0] != p[1]


# ---- texts ----

def unquote(t):
    if t and t[0] == '"' and t[-1] == '"':
        return t[1:-1]
    return t


def _fold(t):
    out = []
    for c in t:
        f = c.casefold()
        out.append(f if len(f) == 1 else c)
    return "".join(out)


def join(a, b):
    a, b = unquote(a), unquote(b)
    if len(a) + len(b) > _MAX_TEXT // 2 and _length(a) + _length(b) > _MAX_TEXT:
        raise _Trap(14)
    return a + b


def _collation():
    try:
        import locale
        locale.setlocale(locale.LC_COLLATE, "")
        return locale.strcoll
    except Exception:
        return lambda a, b: (a > b) - (a < b)


_collate = _collation()


def comp(a, b):
    c = _collate(_fold(unquote(a)), _fold(unquote(b)))
    return "-1" if c < 0 else ("1" if c > 0 else "0")


# ---- built-in functions ----

def clear():
    return ""


def fix(t):
    v = _lenient(unquote(t))
    if v != v or v in (float("inf"), float("-inf")):
        raise _Trap(6)
    return _write(float(int(v)))


def file_name(t):
    t = unquote(t)
    return t[max(t.rfind("/"), t.rfind("\\")) + 1:]


def _list_item(k, text):
    fields = text.split(",")
    return fields[k].strip(" ") if k < len(fields) else ""


def file_dialog(t):
    extensions = unquote(t)
    items = []
    while _list_item(len(items), extensions):
        items.append(_list_item(len(items), extensions))
    if _INTERACTIVE:
        hint = "Επιλογή αρχείου"
        if items:
            hint += " (" + ", ".join(items) + " files|" + ";".join("*." + e for e in items) + ")"
        hint += " στον φάκελο " + _FOLDER + _current.folder
        _OUT.flush()
        _ERR.write(_bytes(hint + ": "))
        _ERR.flush()
    line = _read()
    if line is not None and _length(line) > _MAX_TEXT:
        raise _Trap(14)
    return "" if line is None else line


# ---- variables: None = not created yet; names compared ignoring letter case ----

def val(value, text):
    """A parameter that may name a variable: its value, or the text itself."""
    return text if value is None else value


def get(value):
    """An output block's variable: its value, or 0."""
    return "0" if value is None else value


def upd(value, new):
    """A write to the reserved names PARAM and RET-OS: only an existing variable changes."""
    return None if value is None else new


_EXTRA = {}


def _slot(name):
    key = _fold(name)
    where = _SLOTS.get(key)
    if where is None:
        return key, None
    return key, where


def _lookup(name):
    key, where = _slot(name)
    if where is None:
        return _EXTRA.get(key)
    if where[0] == "g":
        return globals()[where[1]]
    return V[where[1]]


def _assign(name, value):
    if _lookup(name) is None and name in ("PARAM", "RET-OS"):
        return
    key, where = _slot(name)
    if where is None:
        if key in _PLAIN:
            _cannot_follow("η μεταβλητή " + name + " δημιουργείται από δεδομένα της στοίβας")
        _EXTRA[key] = value
    elif where[0] == "g":
        globals()[where[1]] = value
    else:
        V[where[1]] = value


# ---- the value stack: 250 slots growing toward 0, frames and saved locals ----

_cells = ["?"] * 250
_sp = 249


def _push(value):
    global _sp
    _sp -= 1
    if _sp < 0:
        if _running:
            msg("Υπερχείλιση σωρού!")
        _terminate()
        return False
    _cells[_sp] = value
    return True


def push(*values):
    """A start block saves its local variables."""
    for value in values:
        if not _push(value):
            raise Stop(1)


def pop():
    global _sp
    if _sp == 249:
        msg("Ο σωρός είναι άδειος!")
        _terminate()
        return ""
    if _sp < 0 or _sp > 249:
        raise _Trap(9)
    value = _cells[_sp]
    _sp += 1
    return value


def argument():
    """A start block: PARAM gets the argument of the call frame."""
    row = _sp + 3
    if 0 <= row < 250:
        _assign("PARAM", _cells[row])
    else:
        msg("Εσφαλμένη κλήση συνάρτησης - αδύνατη η ανάγνωση παραμέτρων από τη στοίβα.")


# ---- charts calling charts ----

class _Chart:
    def __init__(self, key, function, loaded, messages, tags):
        self.key = key                      # path from the main chart's folder
        self.file = key.rsplit("/", 1)[-1]  # file name: the chart entry of a frame
        self.folder = key[:len(key) - len(self.file)]
        self.function = function            # None: no start block (or not loaded)
        self.loaded = loaded
        self.messages = messages            # what reading the file reports
        self.tags = set(_fold(t) for t in tags)


_current = None


def _open(key):
    chart = _CHARTS[key]
    for text in chart.messages:
        msg(text)
    return chart


def _find(folder, file):
    chart = _CHARTS.get(folder + file)
    if chart is None:
        for key, c in _CHARTS.items():
            if c.folder == folder and c.file.lower() == file.lower():
                return c
    return chart


def _cannot_follow(why):
    msg("Το πρόγραμμα Python δεν μπορεί να ακολουθήσει αυτή τη ροή του διαγράμματος: " + why
        + ". Η εκτέλεση σταματά.")
    raise Stop(1)


def call(key, arg, result, back, name=None, tag=None):
    """A chart call: push the frame, run the chart, go on after the call block."""
    global _current
    caller = _current
    if not _push(val(_lookup("PARAM"), "PARAM")) or not _push(arg) or not _push(result) \
            or not _push(caller.file):
        raise Stop(1)
    if back is None:
        if tag is not None:
            msg("Το αντικείμενο: " + tag + " - δεν είναι συνδεδεμένο!")
        msg("Η συνάρτηση δεν είναι συνδεδεμένη!")
        raise Stop(1)
    _push(back)
    chart = _open(key)
    if not chart.loaded:
        if name is None:
            name = key.rsplit("/", 1)[-1][:-4]
        msg("Δεν είναι δυνατό το άνοιγμα της συνάρτησης: " + name)
        raise Stop(1)
    if chart.function is None:
        msg("Το αντικείμενο: START - δεν υπάρχει!")
        raise Stop(1)
    if not _running:
        raise Stop(1)
    _current = chart
    landing = chart.function()
    _land(landing, caller, back)


def _land(landing, caller, back):
    global _current
    chart, tag = landing
    if chart is not caller or _fold(tag) != _fold(back):
        _cannot_follow("η επιστροφή οδηγεί στο αντικείμενο " + tag + " του " + chart.file
                       + " αντί για το " + back + " του " + caller.file)
    _current = caller


def finish():
    """An end block (after its locals): pop the frame, hand back RETURN, return to the caller."""
    back = pop()
    entry = pop()
    result = pop()
    pop()
    if result != "":
        value = _lookup("RETURN")
        _assign(result, "0" if value is None else value)
    landing = None
    status = 1
    if entry == "CS-OS":
        if _running:
            status = 0
        _terminate()
    else:
        chart = _find(_current.folder, entry)
        if chart is not None:
            for text in chart.messages:
                msg(text)
        if chart is None or not chart.loaded:
            msg("Αδύνατη η επιστροφή στη συνάρτηση κλήσης\r\nΗ στοίβα περιέχει λάθος δεδομένα για επιστροφή CS: "
                + entry)
            _terminate()
        elif _fold(back) not in chart.tags:
            msg("Αδύνατη η επιστροφή στη συνάρτηση κλήσης.\r\n"
                "Η στοίβα περιέχει λανθασμένη διεύθυνση επιστροφής IP: " + back)
            _terminate()
        else:
            landing = (chart, back)
    _assign("PARAM", pop())
    if not _running or landing is None:
        raise Stop(status)
    return landing


# ---- blocks that end the run ----

def not_connected(tag, caption=""):
    if caption:
        msg("Το αντικείμενο: " + tag + " - δεν είναι συνδεδεμένο με: " + caption)
    else:
        msg("Το αντικείμενο: " + tag + " - δεν είναι συνδεδεμένο!")
    raise Stop(1)


def nowhere():
    """A line to a block that does not exist: the run ends without a message."""
    raise Stop(1)


def needs_window():
    msg("Αυτή η λειτουργία απαιτεί\r\nτο άνοιγμα παραθύρου!")
    raise Stop(1)


def window(tag):
    msg("Το αντικείμενο: " + tag + " ανοίγει παράθυρο χρήστη, που χρειάζεται το πρόγραμμα Brenvo.\r\n"
        "Το brenvo-run εκτελεί διαγράμματα χωρίς παράθυρα· η εκτέλεση σταματά.")
    raise Stop(1)


def unexpected(action):
    msg("timerRunner_Timer(). Αναπάντεχη ενέργεια!: " + action)
    raise Stop(1)


def sql_notice():
    msg("SQL no longer supported! Sorry! e-mail: brenvo-support@example.org if you have any questions!")


def run(key):
    """Runs the program from the start block of its main chart; ends the process."""
    global _current
    status = 1
    try:
        for value in ("PARAM", "PAR-OS", "RET-OS", "CS-OS", "IP-OS"):
            _push(value)
        _current = _open(key)
        if _current.function is None:
            msg("Το αντικείμενο: START - δεν υπάρχει!")
            raise Stop(1)
        landing = _current.function()
        _cannot_follow("η επιστροφή οδηγεί στο αντικείμενο " + landing[1] + " του " + landing[0].file)
    except Stop as stop:
        status = stop.status
    except MemoryError:
        _trap(7)
    except _Trap as trap:
        _trap(trap.number)
    _OUT.flush()
    _ERR.flush()
    _sys.exit(status)


def _trap(number):
    msg("timerRunner_Timer(). Εντοπισμός σφάλματος: \r\nΠηγή: Brenvo\r\nΠεριγραφή: "
        + _DESCRIPTIONS.get(number, "Σφάλμα εκτέλεσης") + "\r\nΑριθμός λάθους: " + str(number))
)PYRT";

} // namespace

// The text uses _CHARTS, _SLOTS, _PLAIN and _FOLDER without defining them. Python looks such names
// up when a function runs, so the exported program may define them after the runtime but before it
// calls run, and nothing placed after that call is reached, because run ends in _sys.exit. In a
// chart function argument() must come before push() saves the locals, and they must be popped
// before finish(). In the outermost chart _sp is 244 and argument() reads slot 247, the argument;
// after one saved local _sp would be 243 and slot 246, the result name, would be read instead.
QString PythonRuntime::source()
{
    return QString::fromUtf8(kSource);
}

// Returns the runtime's module-level names without a leading underscore. A clash matters because
// functions and global variables share one Python namespace, and _assign writes a global through
// globals(). If a chart variable were exported as add and given the text 5, the function would be
// replaced, and the next add("2", "3") would raise a TypeError. run catches Stop, MemoryError and
// _Trap, so that error would end the program with a Python traceback instead of a run message.
// Helpers such as _push and _sp are not in the list, so a caller must keep names with a leading
// underscore apart by its own rule.
QStringList PythonRuntime::definedNames()
{
    // The list is kept by hand, and nothing compares it with kSource: a function added to, renamed
    // in or removed from the text needs the same change here. Spelling and letter case must match
    // the Python definitions, since Python tells Add from add. Names the runtime uses internally
    // matter as much as those the chart functions call. With val replaced by a text, for example,
    // call would fail at its first step, where val(_lookup("PARAM"), "PARAM") gives the value to
    // push, and a replaced pop would stop finish from taking its frame off the stack. The entries
    // are in ASCII order, which puts Stop before the lower-case names.
    return {QStringLiteral("Stop"),
            QStringLiteral("add"),
            QStringLiteral("argument"),
            QStringLiteral("call"),
            QStringLiteral("clear"),
            QStringLiteral("comp"),
            QStringLiteral("div"),
            QStringLiteral("eq"),
            QStringLiteral("file_dialog"),
            QStringLiteral("file_name"),
            QStringLiteral("finish"),
            QStringLiteral("fix"),
            QStringLiteral("ge"),
            QStringLiteral("get"),
            QStringLiteral("gt"),
            QStringLiteral("join"),
            QStringLiteral("le"),
            QStringLiteral("lt"),
            QStringLiteral("msg"),
            QStringLiteral("mul"),
            QStringLiteral("ne"),
            QStringLiteral("needs_window"),
            QStringLiteral("not_connected"),
            QStringLiteral("nowhere"),
            QStringLiteral("pop"),
            QStringLiteral("push"),
            QStringLiteral("read_line"),
            QStringLiteral("run"),
            QStringLiteral("show"),
            QStringLiteral("sql_notice"),
            QStringLiteral("sub"),
            QStringLiteral("unexpected"),
            QStringLiteral("unquote"),
            QStringLiteral("upd"),
            QStringLiteral("val"),
            QStringLiteral("window")};
}

} // namespace brenvo
