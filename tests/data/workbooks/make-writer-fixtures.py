#!/usr/bin/python3
"""Writes the workbooks the writer's tests save a copy of, as a school system's export and a
teacher's own work make them: with openpyxl (which pandas' to_excel uses, and which declares the
relationships' prefix on each <sheet>), then some of them saved by LibreOffice Calc as .ods.

  openpyxl.xlsx            a class's sheet, as openpyxl writes it
  openpyxl-punkty.xlsx     the teacher's own "Punkty" sheet, with a formula, a table, a comment
  openpyxl-wykres.xlsx     a chart sheet named "Punkty"
  openpyxl-ukryty.xlsx     a hidden sheet before the class's sheet
  openpyxl-chroniony.xlsx  the workbook's structure protected
  libreoffice-punkty.ods, libreoffice-ukryty.ods, libreoffice-chroniony.ods
                           the same three saved by LibreOffice Calc; Calc 7.4 does not take
                           over an .xlsx's structure protection, so libreoffice-chroniony.ods
                           gets it as Calc writes it (Tools > Protect Spreadsheet Structure,
                           without a password) in its content.xml

Needs Debian's python3-openpyxl and libreoffice-calc-nogui, which are not among the kit's
dependencies: the files are committed, and the tests only read them. Run it with the system's
Python from any folder; it writes beside itself."""

import pathlib
import shutil
import subprocess
import tempfile
import zipfile

import openpyxl
from openpyxl.chart import BarChart, Reference
from openpyxl.comments import Comment
from openpyxl.workbook.protection import WorkbookProtection
from openpyxl.worksheet.table import Table

HERE = pathlib.Path(__file__).resolve().parent

PUPILS = [
    ("Nazwisko", "Imię", "Wiek", "Reakcja prosta"),
    ("Kowalska", "Ewa", 12, 0.336),
    ("Nowak", "Piotr", 13, 0.41),
    ("Lis", "Anna", 12, 0.298),
]


def class_sheet(sheet):
    sheet.title = "Klasa 5b"
    for row in PUPILS:
        sheet.append(row)


def plain():
    book = openpyxl.Workbook()
    class_sheet(book.active)
    return book


def own_points():
    book = plain()
    points = book.create_sheet("Punkty")
    points.append(("Nazwisko", "Punkty", "Podwojone"))
    for row, (name, points_) in enumerate([("Kowalska", 4), ("Nowak", 3), ("Lis", 5)], start=2):
        points.append((name, points_, f"=B{row}*2"))
    points.add_table(Table(displayName="PunktyKlasy", ref="A1:C4"))
    points["A2"].comment = Comment("sprawdzić", "Nauczyciel")
    return book


def chart_sheet():
    book = plain()
    chart = BarChart()
    chart.add_data(Reference(book["Klasa 5b"], min_col=4, min_row=1, max_row=4), titles_from_data=True)
    book.create_chartsheet("Punkty").add_chart(chart)
    return book


def hidden_first():
    book = openpyxl.Workbook()
    old = book.active
    old.title = "Klasa 5b 2023"
    old.append(("Nazwisko", "Wiek"))
    old.append(("Dawny", 11))
    old.sheet_state = "hidden"
    class_sheet(book.create_sheet("Klasa 5b"))
    book.active = 1
    return book


def protected():
    book = plain()
    book.security = WorkbookProtection(workbookPassword="kamt", lockStructure=True)
    return book


def store_formula_values(path, part, values):
    """Rewrites the .xlsx with the values of its formulas stored, as Excel stores them (openpyxl
    leaves them empty), every other entry as it was."""
    with zipfile.ZipFile(path) as xlsx:
        entries = [(info, xlsx.read(info.filename)) for info in xlsx.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as xlsx:
        for info, data in entries:
            if info.filename == part:
                for formula, value in values.items():
                    empty = f"<f>{formula}</f><v></v>".encode()
                    assert empty in data, formula
                    data = data.replace(empty, f"<f>{formula}</f><v>{value}</v>".encode())
            xlsx.writestr(info, data)


def protect_structure(path):
    """Rewrites the .ods with its spreadsheet's structure protected, every other entry as it was
    ("mimetype" first and stored)."""
    with zipfile.ZipFile(path) as ods:
        entries = [(info, ods.read(info.filename)) for info in ods.infolist()]
    with zipfile.ZipFile(path, "w") as ods:
        for info, data in entries:
            if info.filename == "content.xml":
                data = data.replace(b"<office:spreadsheet>",
                                    b'<office:spreadsheet table:structure-protected="true">', 1)
            ods.writestr(info, data)


FORMULA_VALUES = {"B2*2": 8, "B3*2": 6, "B4*2": 10}

BOOKS = {
    "openpyxl.xlsx": plain,
    "openpyxl-punkty.xlsx": own_points,
    "openpyxl-wykres.xlsx": chart_sheet,
    "openpyxl-ukryty.xlsx": hidden_first,
    "openpyxl-chroniony.xlsx": protected,
}
AS_ODS = {
    "openpyxl-punkty.xlsx": "libreoffice-punkty.ods",
    "openpyxl-ukryty.xlsx": "libreoffice-ukryty.ods",
    "openpyxl-chroniony.xlsx": "libreoffice-chroniony.ods",
}

for name, make in BOOKS.items():
    make().save(HERE / name)
    print(f"wrote {HERE / name}")
store_formula_values(HERE / "openpyxl-punkty.xlsx", "xl/worksheets/sheet2.xml", FORMULA_VALUES)

with tempfile.TemporaryDirectory() as temp:
    temp = pathlib.Path(temp)
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation={(temp / 'profile').as_uri()}",
                    "--convert-to", "ods", "--outdir", str(temp)]
                   + [str(HERE / name) for name in AS_ODS], check=True, capture_output=True)
    for source, target in AS_ODS.items():
        shutil.copyfile(temp / pathlib.Path(source).with_suffix(".ods").name, HERE / target)
        print(f"wrote {HERE / target}")


protect_structure(HERE / "libreoffice-chroniony.ods")
