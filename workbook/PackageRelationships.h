#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The relationships of an Office Open XML package (.xlsx): which part a part points at, by id
// and kind, read from the part's "_rels/<name>.rels". The reader and the writer of workbooks
// find the same parts through them.

// The relationships namespaces of the transitional and the strict form.
const QStringList& relationshipNamespaces();
bool isRelationshipNamespace(QStringView uri);

struct PackageRelationship
{
    QString id;
    QString type;
    // The part's name in the zip; empty for an external target (TargetMode="External"): a
    // URI outside the package, never one of its parts, whatever it looks like.
    QString target;
    bool external = false;

    // Of that kind: the type's last segment ("worksheet", "officeDocument").
    bool isKind(QStringView kind) const;
};

// The folder of a part, with its slash: "xl/" for "xl/workbook.xml", "" for a part at the root.
QString folderOf(const QString& part);
// A relationship's target, relative to the folder of its source or absolute in the package,
// as a part's name: "." and ".." taken away, without a leading slash.
QString resolvePart(const QString& folder, const QString& target);
// The name of the part holding the relationships of a part ("" for the package's own).
QString relationshipsPartOf(const QString& part);

// The relationships in a relationships part ("xl/_rels/workbook.xml.rels"), in the order of
// its text, external ones included. Raises Error (the workbook is damaged) naming the part for
// a text that is not XML or not a list of relationships.
QList<PackageRelationship> relationshipsIn(const QByteArray& text, const QString& partName);
