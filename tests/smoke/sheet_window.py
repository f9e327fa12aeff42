"""ArkuszKAMT (window "Punkty klasy") as a teacher starts it from a file manager: the class's
workbook named on its command line. The points, the totals, a refused cell and the summary are
read as a screen reader reads them, under the given locale, whose decimal separator the numbers
shown must use.

Usage: sheet_window.py KIT_FOLDER LANG WORKBOOK
"""

import os
import sys

import pyatspi

import desktop
from desktop import Failure, check, key, wait_until

# The Excel fixture: Nowak 12 years, Lis 14, Kowalska "13, 14 i 15 lat", Wiśniewski without an
# age (refused); Kowalska's "Krzyżowy" is #DIV/0! (refused). Columns: name, age, then each
# result and its points, the dates and remarks, and the total.
POINTS_COLUMNS = {"Reakcja prosta pkt": ["0", "3", "1", ""],
                  "Reakcja złożona pkt": ["3", "", "5", ""],
                  "Piórkowski pkt": ["2", "0", "1", ""],
                  "Krzyżowy pkt": ["6", "6", "", ""],
                  "Podzielność uwagi pkt": ["0", "0", "", ""]}
# A total that leaves a test out is read with its note.
NOT_SCORED = "niepełna: bez punktów za: "
TOTALS = ["11",
          "9, " + NOT_SCORED + "Reakcja złożona (brak wyniku)",
          "7, " + NOT_SCORED + "Krzyżowy (wynik niepoliczony), Podzielność uwagi (brak wyniku)",
          NOT_SCORED + "Reakcja prosta (wynik niepoliczony), Reakcja złożona (brak wyniku), "
          "Piórkowski (wynik niepoliczony), Krzyżowy (brak wyniku), Podzielność uwagi (brak "
          "wyniku)"]
NAMES = ["Nowak Anna", "Lis Piotr", "Kowalska Ewa", "Wiśniewski Jan"]


def table_of(window, name):
    table = wait_until(f"the table {name!r}",
                       lambda: desktop.find(window, pyatspi.ROLE_TABLE, name),
                       lambda t: t is not None)
    return table.queryTable()


def cells(table):
    """The table's cells, row by row, as a screen reader names them."""
    return [[table.getAccessibleAt(row, column).name for column in range(table.nColumns)]
            for row in range(table.nRows)]


def headers(table):
    return [table.getColumnHeader(column).name for column in range(table.nColumns)]


def run(kit, lang, workbook):
    decimal = "," if lang.startswith("pl_") else "."
    program = desktop.start(os.path.join(kit, "ArkuszKAMT"), desktop.program_environment(lang),
                            args=[workbook])
    app = desktop.application("ArkuszKAMT")
    window = wait_until("the window 'Punkty klasy'",
                        lambda: desktop.find(app, pyatspi.ROLE_FILLER, "Punkty klasy")
                        or desktop.find(app, pyatspi.ROLE_FRAME, "Punkty klasy"),
                        lambda w: w is not None)

    sheet = table_of(window, "Wyniki i punkty")
    wait_until("the pupils' rows", lambda: sheet.nRows, lambda n: n == 4)
    shown = cells(sheet)
    names = headers(sheet)
    desktop.save_screen(f"sheet-{lang}")
    check([row[0] for row in shown] == NAMES, f"the pupils {NAMES}", [row[0] for row in shown])
    for column, expected in POINTS_COLUMNS.items():
        check(column in names, f"a column {column!r}", names)
        read = [row[names.index(column)] for row in shown]
        check(read == expected, f"{column!r}: {expected}", read)
    totals = [row[names.index("Razem")] for row in shown]
    check(totals == TOTALS, f"'Razem': {TOTALS}", totals)
    # The stored number, not as displayed, with the user's decimal separator.
    result = shown[0][names.index("Reakcja prosta")]
    check(result == f"0{decimal}336", f"Nowak's 'Reakcja prosta' 0{decimal}336", result)
    refused = shown[2][names.index("Krzyżowy")]
    check(refused == "#DIV/0! (odrzucona)", "Kowalska's 'Krzyżowy' marked refused", refused)
    refused_cell = sheet.getAccessibleAt(2, names.index("Krzyżowy"))
    check(refused_cell.description == 'wiersz 5, kolumna „Krzyżowy”: „#DIV/0!” nie jest liczbą',
          "the refused cell's message as its description", refused_cell.description)

    summary = table_of(window, "Podsumowanie")
    first = cells(summary)[0]
    expected = ["Reakcja prosta", "1", "1", "0", "1", "0", "0", "0", f"1{decimal}33", "0", "1"]
    check(first == expected, f"the summary of 'Reakcja prosta' {expected}", first)
    check(headers(summary)[1:] == [f"{n} pkt" for n in range(7)] + ["Średnia", "Bez wyniku",
                                                                     "Niepoliczone"],
          "the summary's columns", headers(summary))

    listed = wait_until("the list of refusals",
                        lambda: desktop.find(window, pyatspi.ROLE_LIST, "Niepoliczone komórki"),
                        lambda found: found is not None)
    items = [item.name for item in desktop.find_all(listed, pyatspi.ROLE_LIST_ITEM)]
    check(len(items) == 2 and items[0].startswith("wiersz 5") and items[1].startswith("wiersz 7"),
          "the two refusals listed by row", items)

    key("alt+F4")  # closed as a user closes a window
    status = desktop.wait_exit(program)
    check(status == 0, "the program to end with status 0 when its window is closed", status)


if __name__ == "__main__":
    sys.exit(desktop.main(f"sheet-window-{sys.argv[2]}",
                          lambda: run(sys.argv[1], sys.argv[2], sys.argv[3])))
