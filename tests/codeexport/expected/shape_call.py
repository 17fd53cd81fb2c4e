#!/usr/bin/env python3
# -*- coding: utf-8 -*-
# Πρόγραμμα Python από το διάγραμμα ροής main.brv του Brenvo.
# Κάνει ό,τι και η εκτέλεση του διαγράμματος (brenvo-run): ίδια έξοδος, ίδια μηνύματα,
# ίδια κατάσταση εξόδου. Διαγράμματα: main.brv, square.brv.
# Κάθε μπλοκ γίνεται μία εντολή, με το κείμενο του μπλοκ ως σχόλιο.

# (runtime)

_SLOTS = {"param": ("g", "Param"), "r": ("g", "r"), "k": ("g", "k"), "return": ("g", "RETURN")}
_PLAIN = {"0", "7"}

# ---- Μεταβλητές του προγράμματος (None: δεν έχει δημιουργηθεί ακόμα) ----
Param = None
r = None
k = None
RETURN = None
V = {}  # ονόματα που δεν γράφονται ως ονόματα της Python


# Διάγραμμα main.brv
def chart_main():
    global Param, r, k, RETURN
    argument()  # Αρχή
    Param = "0"  # Param<-0
    call("square.brv", "7", "r", "id4")  # r <- square(7)
    show("7 * 7 = " + get(r))  # Εμφάνισε "7 * 7 =", r
    return finish()  # Τέλος


# Διάγραμμα square.brv
def chart_square():
    global Param, r, k, RETURN
    argument()  # Αρχή
    push(val(k, "k"))  # τοπικές μεταβλητές: k
    k = val(Param, "Param")  # k<-Param
    RETURN = mul(k, k)  # RETURN <- k * k
    k = pop()  # Τέλος: τοπικές μεταβλητές πίσω
    return finish()

_CHARTS = {c.key: c for c in [
    _Chart("main.brv", chart_main, True, [], ["id1", "id2", "id3", "id4", "id5"]),
    _Chart("square.brv", chart_square, True, [], ["id1", "id2", "id3", "id4"]),
]}

if __name__ == "__main__":
    run("main.brv")
