#!/usr/bin/env python3
# -*- coding: utf-8 -*-
# Πρόγραμμα Python από το διάγραμμα ροής main.brv του Brenvo.
# Κάνει ό,τι και η εκτέλεση του διαγράμματος (brenvo-run): ίδια έξοδος, ίδια μηνύματα,
# ίδια κατάσταση εξόδου. Διαγράμματα: main.brv.
# Κάθε μπλοκ γίνεται μία εντολή, με το κείμενο του μπλοκ ως σχόλιο.

# (runtime)

_SLOTS = {"i": ("g", "i")}
_PLAIN = {"1", "3", "return"}

# ---- Μεταβλητές του προγράμματος (None: δεν έχει δημιουργηθεί ακόμα) ----
i = None
V = {}  # ονόματα που δεν γράφονται ως ονόματα της Python


# Διάγραμμα main.brv
def chart_main():
    global i
    argument()  # Αρχή
    i = "1"  # i<-1
    # σύνδεση γραμμών
    while le(i, "3"):  # i <= 3
        show("i = " + i)  # Εμφάνισε "i =", i
        i = add(i, "1")  # i <- i + 1
    show("τέλος")  # Εμφάνισε "τέλος"
    return finish()  # Τέλος

_CHARTS = {c.key: c for c in [
    _Chart("main.brv", chart_main, True, [], ["id1", "id2", "id3", "id4", "id5", "id6", "id7", "id8"]),
]}

if __name__ == "__main__":
    run("main.brv")
