#!/usr/bin/env python3
# -*- coding: utf-8 -*-
# Πρόγραμμα Python από το διάγραμμα ροής main.brv του Brenvo.
# Κάνει ό,τι και η εκτέλεση του διαγράμματος (brenvo-run): ίδια έξοδος, ίδια μηνύματα,
# ίδια κατάσταση εξόδου. Διαγράμματα: main.brv.
# Κάθε μπλοκ γίνεται μία εντολή, με το κείμενο του μπλοκ ως σχόλιο.

# (runtime)

_SLOTS = {"n": ("g", "n")}
_PLAIN = {"0", "return"}

# ---- Μεταβλητές του προγράμματος (None: δεν έχει δημιουργηθεί ακόμα) ----
n = None
V = {}  # ονόματα που δεν γράφονται ως ονόματα της Python


# Διάγραμμα main.brv
def chart_main():
    global n
    argument()  # Αρχή
    n = read_line("Αριθμός")  # Διάβασε "Αριθμός", n
    if gt(n, "0"):  # n > 0
        show("θετικός")  # Εμφάνισε "θετικός"
    else:
        show("όχι θετικός")  # Εμφάνισε "όχι θετικός"
    # σύνδεση γραμμών
    show("n = " + n)  # Εμφάνισε "n =", n
    return finish()  # Τέλος

_CHARTS = {c.key: c for c in [
    _Chart("main.brv", chart_main, True, [], ["id1", "id2", "id3", "id4", "id5", "id6", "id7", "id8"]),
]}

if __name__ == "__main__":
    run("main.brv")
