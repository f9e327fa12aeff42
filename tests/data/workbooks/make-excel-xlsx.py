#!/usr/bin/env python3
"""Writes excel.xlsx: a class's workbook laid out as Excel writes one (Office Open XML,
transitional): shared strings (one of them rich text, one with Excel's _x000D_ escape), styles
with built-in and custom number formats, dates as serial numbers, numbers with Excel's seventeen
significant digits, formulas with their cached values, an inline string, an error value, a merged
title row and gaps in the rows and cells; docProps/app.xml lists the worksheets, as Excel's does.
Run it from any folder; it writes beside itself. Only the standard library: the zip has fixed
dates so that the output is the same every time."""

import pathlib
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'

CONTENT_TYPES = HEAD + (
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
    '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
    '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
    '<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>'
    '</Types>')

ROOT_RELS = HEAD + (
    f'<Relationships xmlns="{PKG}">'
    '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>'
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
    '</Relationships>')

APP = HEAD + (
    '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" '
    'xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">'
    '<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>'
    '<HeadingPairs><vt:vector size="2" baseType="variant"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>'
    '<vt:variant><vt:i4>2</vt:i4></vt:variant></vt:vector></HeadingPairs>'
    '<TitlesOfParts><vt:vector size="2" baseType="lpstr"><vt:lpstr>Klasa 5b</vt:lpstr><vt:lpstr>Notatki</vt:lpstr>'
    '</vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>'
    '<HyperlinksChanged>false</HyperlinksChanged><AppVersion>16.0300</AppVersion></Properties>')

CORE = HEAD + (
    '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
    'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" '
    'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
    '<dc:creator>Nauczyciel</dc:creator>'
    '<dcterms:created xsi:type="dcterms:W3CDTF">2024-09-02T08:00:00Z</dcterms:created>'
    '</cp:coreProperties>')

# The sheets are listed in another order than their parts and relationship ids, as after a tab
# was moved in Excel.
WORKBOOK = HEAD + (
    f'<workbook xmlns="{MAIN}" xmlns:r="{REL}" '
    'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x15">'
    '<fileVersion appName="xl" lastEdited="7" lowestEdited="7" rupBuild="27328"/>'
    '<workbookPr defaultThemeVersion="166925"/>'
    '<bookViews><workbookView xWindow="-120" yWindow="-120" windowWidth="29040" windowHeight="15840"/></bookViews>'
    '<sheets><sheet name="Klasa 5b" sheetId="1" r:id="rId1"/><sheet name="Notatki" sheetId="2" r:id="rId2"/></sheets>'
    '<calcPr calcId="191029"/></workbook>')

WORKBOOK_RELS = HEAD + (
    f'<Relationships xmlns="{PKG}">'
    '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
    '<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
    '</Relationships>')

# Cell styles (cellXfs), by index: 0 General, 1 "0.00" (built-in 2), 2 a date (built-in 14),
# 3 a custom date and time, 4 a custom number format with quoted text that holds "d" and "m".
STYLES = HEAD + (
    f'<styleSheet xmlns="{MAIN}" '
    'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x14ac x16r2" '
    'xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac">'
    '<numFmts count="2"><numFmt numFmtId="164" formatCode="dd\\.mm\\.yyyy\\ hh:mm"/>'
    '<numFmt numFmtId="165" formatCode="0.0&quot; dm&quot;"/></numFmts>'
    '<fonts count="2" x14ac:knownFonts="1"><font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font>'
    '<font><b/><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font></fonts>'
    '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
    '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
    '<cellXfs count="5"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
    '<xf numFmtId="2" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
    '<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>'
    '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
    '<dxfs count="0"/><tableStyles count="0" defaultTableStyle="TableStyleMedium2" defaultPivotStyle="PivotStyleLight16"/>'
    '</styleSheet>')

STRINGS = [
    '<t>Klasa 5b – wyniki KAMT</t>',                                   # 0
    '<t>Nazwisko i imię</t>', '<t>Wiek</t>', '<t>Reakcja prosta</t>',   # 1-3
    '<t>Reakcja złożona</t>', '<t>Piórkowski</t>', '<t>Krzyżowy</t>',   # 4-6
    '<t>Podzielność uwagi</t>', '<t>Data badania</t>', '<t>Uwagi</t>',  # 7-9
    '<t>Nowak Anna</t>', '<t>Lis Piotr</t>',                            # 10-11
    # 12: rich text, the surname in bold
    '<r><rPr><b/><sz val="11"/><color theme="1"/><rFont val="Calibri"/><family val="2"/>'
    '<scheme val="minor"/></rPr><t>Kowalska</t></r>'
    '<r><rPr><sz val="11"/><color theme="1"/><rFont val="Calibri"/><family val="2"/>'
    '<scheme val="minor"/></rPr><t xml:space="preserve"> Ewa</t></r>',
    '<t>Wiśniewski Jan</t>',                                            # 13
    '<t>spóźniona_x000D_\npowtórzyć Krzyżowy</t>',                      # 14
    '<t>Próg</t>',                                                      # 15
]
SHARED_STRINGS = HEAD + (
    f'<sst xmlns="{MAIN}" count="{len(STRINGS) + 2}" uniqueCount="{len(STRINGS)}">'
    + ''.join(f'<si>{s}</si>' for s in STRINGS) + '</sst>')

ROWS1 = [
    '<row r="1" spans="1:9" x14ac:dyDescent="0.25"><c r="A1" t="s"><v>0</v></c></row>',
    '<row r="2" spans="1:9" x14ac:dyDescent="0.25">'
    + ''.join(f'<c r="{c}2" t="s"><v>{i}</v></c>' for c, i in zip("ABCDEFGHI", range(1, 10)))
    + '</row>',
    # Reaction times shown with two decimals; Excel keeps seventeen digits of the double.
    '<row r="3" spans="1:9" x14ac:dyDescent="0.25"><c r="A3" t="s"><v>10</v></c><c r="B3"><v>12</v></c>'
    '<c r="C3" s="1"><v>0.33600000000000002</v></c><c r="D3" s="1"><v>0.51200000000000001</v></c>'
    '<c r="E3"><v>96</v></c><c r="F3"><v>45</v></c><c r="G3" s="4"><v>7.5</v></c>'
    '<c r="H3" s="2"><v>45537</v></c><c r="I3" t="s"><v>14</v></c></row>',
    # D4 left empty; F4 a formula; H4 a date with a time of day.
    '<row r="4" spans="1:9" x14ac:dyDescent="0.25"><c r="A4" t="s"><v>11</v></c><c r="B4"><v>14</v></c>'
    '<c r="C4" s="1"><v>0.25</v></c><c r="E4"><v>101</v></c><c r="F4"><f>40+B4/2</f><v>47</v></c>'
    '<c r="G4" s="4"><v>6</v></c><c r="H4" s="3"><v>45538.5</v></c><c r="I4" t="b"><v>0</v></c></row>',
    # An inline string, a formula whose double is not the one typed, an error value.
    '<row r="5" spans="1:9" x14ac:dyDescent="0.25"><c r="A5" t="s"><v>12</v></c>'
    '<c r="B5" t="inlineStr"><is><t>13, 14 i 15 lat</t></is></c><c r="C5" s="1"><v>0.28699999999999998</v></c>'
    '<c r="D5" s="1"><f>0.1+0.2</f><v>0.30000000000000004</v></c><c r="E5"><v>88</v></c>'
    '<c r="F5" t="e"><f>52/0</f><v>#DIV/0!</v></c><c r="I5" t="str"><f>"zwolniona z "&amp;F2</f><v>zwolniona z Krzyżowy</v></c></row>',
    # Row 6 missing; row 7 has a gap in its cells (B7).
    '<row r="7" spans="1:9" x14ac:dyDescent="0.25"><c r="A7" t="s"><v>13</v></c>'
    '<c r="C7" s="1"><v>0.3</v></c><c r="E7"><v>1.0000000000000001E-5</v></c></row>',
]
SHEET1 = HEAD + (
    f'<worksheet xmlns="{MAIN}" xmlns:r="{REL}" '
    'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x14ac xr xr2 xr3" '
    'xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac" '
    'xmlns:xr="http://schemas.microsoft.com/office/spreadsheetml/2014/revision" '
    'xmlns:xr2="http://schemas.microsoft.com/office/spreadsheetml/2015/revision2" '
    'xmlns:xr3="http://schemas.microsoft.com/office/spreadsheetml/2016/revision3" '
    'xr:uid="{00000000-0001-0000-0000-000000000000}">'
    '<dimension ref="A1:I7"/><sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>'
    '<sheetFormatPr defaultRowHeight="15" x14ac:dyDescent="0.25"/>'
    '<sheetData>' + ''.join(ROWS1) + '</sheetData>'
    '<mergeCells count="1"><mergeCell ref="A1:F1"/></mergeCells>'
    '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>'
    '</worksheet>')

SHEET2 = HEAD + (
    f'<worksheet xmlns="{MAIN}" xmlns:r="{REL}">'
    '<dimension ref="A1:B1"/><sheetViews><sheetView workbookViewId="0"/></sheetViews>'
    '<sheetFormatPr defaultRowHeight="15"/>'
    '<sheetData><row r="1" spans="1:2"><c r="A1" t="s"><v>15</v></c><c r="B1"><v>0.2</v></c></row></sheetData>'
    '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>'
    '</worksheet>')

PARTS = [
    ("[Content_Types].xml", CONTENT_TYPES),
    ("_rels/.rels", ROOT_RELS),
    ("docProps/app.xml", APP),
    ("docProps/core.xml", CORE),
    ("xl/workbook.xml", WORKBOOK),
    ("xl/_rels/workbook.xml.rels", WORKBOOK_RELS),
    ("xl/worksheets/sheet1.xml", SHEET1),
    ("xl/worksheets/sheet2.xml", SHEET2),
    ("xl/styles.xml", STYLES),
    ("xl/sharedStrings.xml", SHARED_STRINGS),
]

target = pathlib.Path(__file__).resolve().parent / "excel.xlsx"
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
    for name, text in PARTS:
        info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        archive.writestr(info, text.encode("utf-8"))
print(f"wrote {target}")
