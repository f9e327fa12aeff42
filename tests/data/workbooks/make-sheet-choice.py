#!/usr/bin/python3
"""Writes the fixtures of a workbook whose first sheet is hidden: ukryty.ods from ukryty.fods as
LibreOffice Calc saves it (the sheet "Klasa 5b 2023" hidden by its table style; a document
without a view, as a headless Calc saves it, names no active sheet, so the first visible one,
"Instrukcja", is the one it opens on), and openpyxl-aktywny.xlsx as Python's openpyxl (and so pandas)
writes a workbook: a hidden first sheet, the third active, formulas without a stored value (an
empty <v/>). Needs LibreOffice Calc with its
Python bridge and openpyxl (Debian: libreoffice-calc-nogui python3-uno python3-openpyxl), which
are not among the kit's dependencies: the files are committed, and the tests only read them. Run
it with the system's Python."""

import pathlib
import subprocess
import tempfile
import time

import openpyxl
import uno
from com.sun.star.beans import PropertyValue

HERE = pathlib.Path(__file__).resolve().parent
PORT = 2203


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect():
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(120):
        try:
            return resolver.resolve(
                f"uno:socket,host=localhost,port={PORT};urp;StarOffice.ComponentContext")
        except Exception:
            time.sleep(0.5)
    raise SystemExit("LibreOffice did not answer")


def write_libreoffice():
    with tempfile.TemporaryDirectory() as profile:
        office = subprocess.Popen([
            "soffice", "--headless", "--invisible", "--norestore",
            f"-env:UserInstallation=file://{profile}",
            f"--accept=socket,host=localhost,port={PORT};urp;"])
        try:
            context = connect()
            desktop = context.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", context)
            doc = desktop.loadComponentFromURL(
                (HERE / "ukryty.fods").as_uri(), "_blank", 0, (prop("Hidden", True),))
            sheets = doc.getSheets()
            sheets.getByName("Klasa 5b 2023").IsVisible = False
            doc.storeToURL((HERE / "ukryty.ods").as_uri(), (prop("FilterName", "calc8"),))
            print(f"wrote {HERE / 'ukryty.ods'}")
            doc.close(True)
            try:
                desktop.terminate()
            except Exception:
                pass  # the bridge goes down with the office
        finally:
            try:
                office.wait(timeout=30)
            except subprocess.TimeoutExpired:
                office.kill()


def write_openpyxl():
    book = openpyxl.Workbook()
    old = book.active
    old.title = "Klasa 5b 2023"
    old.append(["Nazwisko", "Wiek", "Reakcja prosta"])
    old.append(["Stary", 12, 0.4])
    old.sheet_state = "hidden"
    notes = book.create_sheet("Instrukcja")
    notes.append(["Wpisz wyniki w arkuszu Klasa 5b"])
    sheet = book.create_sheet("Klasa 5b")
    sheet.append(["Nazwisko", "Wiek", "Reakcja prosta", "Reakcja złożona", "Uwagi"])
    # 0.1 + 0.2 as a spreadsheet stores =0,1+0,2; a formula openpyxl writes without its value.
    sheet.append(["Nowak", 12, 0.1 + 0.2, "=C2/40", "=B2/40"])
    book.active = 2
    path = HERE / "openpyxl-aktywny.xlsx"
    book.save(path)
    print(f"wrote {path}")


write_libreoffice()
write_openpyxl()
