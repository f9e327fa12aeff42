#!/usr/bin/python3
"""Writes the LibreOffice fixtures from klasa.fods with LibreOffice Calc itself, so that they are
laid out exactly as Calc saves a workbook: libreoffice.ods, libreoffice.xlsx, haslo.ods (saved
with the password "kamt") and stary.xls (Excel 97's format). Needs LibreOffice Calc and its
Python bridge (Debian: libreoffice-calc-nogui python3-uno), which are not among the kit's
dependencies: the files are committed, and the tests only read them. Run it with the system's
Python, which has the bridge."""

import pathlib
import subprocess
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

HERE = pathlib.Path(__file__).resolve().parent
PORT = 2202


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
            (HERE / "klasa.fods").as_uri(), "_blank", 0, (prop("Hidden", True),))
        for name, properties in [
            ("libreoffice.ods", [prop("FilterName", "calc8")]),
            ("libreoffice.xlsx", [prop("FilterName", "Calc MS Excel 2007 XML")]),
            ("haslo.ods", [prop("FilterName", "calc8"), prop("Password", "kamt")]),
            ("stary.xls", [prop("FilterName", "MS Excel 97")]),
        ]:
            doc.storeToURL((HERE / name).as_uri(), tuple(properties))
            print(f"wrote {HERE / name}")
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
