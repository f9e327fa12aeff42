#pragma once

#include "ClassSheet.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

class QPagedPaintDevice;

// The class's points on paper (or in a PDF): a title with the file, the sheet and the date, the
// table of pupils with its header repeated on every page and a page broken only between pupils,
// then the summary per test. The rows and columns come in the order the window shows them, so
// a table sorted by total prints sorted. Needs no window.
struct ClassPrint
{
    const ClassSheet& sheet;
    // The file's name as the window shows it, and the day of printing.
    QString file;
    QDate date;
    // The sheet's rows and columns, in the order printed.
    QList<int> rows;
    QList<int> columns;
    QChar decimal = u',';

    // The title line: "Punkty klasy: klasa5b.ods, arkusz „Klasa 5b”, 18.12.2026".
    QString title() const;
    // The document as rich text.
    QString html() const;
    // Lays the document out on the device's pages (landscape A4 for a PDF) and paints it.
    void printOn(QPagedPaintDevice& device) const;
    // The document as a PDF file's bytes, made without a printer.
    QByteArray pdf() const;

private:
    QString headerHtml(int column) const;
};
