/*
 * Turns the text of a relationships part into a list whose internal targets are already full part
 * names. relationshipsIn takes the source folder from the part's own name and resolves each
 * internal target against it through resolvePart. relationshipsPartOf goes the other way, from a
 * part to the name of its relationships part. The functions work on names and text alone, so a
 * target in the list may name a part that does not exist.
 */
#include "PackageRelationships.h"

#include "XmlPart.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const QStringList& relationshipNamespaces()
{
    static const QStringList namespaces {
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
        QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships"),
    };
    return namespaces;
}

bool isRelationshipNamespace(QStringView uri)
{
    const QStringList& namespaces = relationshipNamespaces();
    return std::any_of(
        namespaces.begin(), namespaces.end(), [&](const QString& each) { return each == uri; });
}

bool PackageRelationship::isKind(QStringView kind) const
{
    // The slash is checked so that a longer last segment that merely ends in the kind does not
    // match; the size test keeps the index from falling below zero.
    return type.endsWith(kind) && type.size() > kind.size()
        && type[type.size() - kind.size() - 1] == u'/';
}

QString folderOf(const QString& part)
{
    // Without a slash lastIndexOf gives -1, so left(0) returns the empty folder.
    return part.left(part.lastIndexOf(u'/') + 1);
}

QString resolvePart(const QString& folder, const QString& target)
{
    const QString path = target.startsWith(u'/') ? target : folder + target;
    QStringList segments;
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == u"..") {
            // A ".." at the root is dropped: "../../a.xml" from "xl/" gives "a.xml".
            if (!segments.isEmpty())
                segments.removeLast();
        } else if (segment != u".") {
            segments << segment;
        }
    }
    return segments.join(u'/');
}

QString relationshipsPartOf(const QString& part)
{
    const QString folder = folderOf(part);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and an empty part gives "_rels/.rels".
    return folder + QStringLiteral("_rels/") + part.mid(folder.size()) + QStringLiteral(".rels");
}

QList<PackageRelationship> relationshipsIn(const QByteArray& text, const QString& partName)
{
    // "xl/_rels/workbook.xml.rels" holds the relationships of a part in "xl/".
    const QString folder = partName.left(std::max<qsizetype>(
        partName.lastIndexOf(QStringLiteral("_rels/"), -1, Qt::CaseInsensitive), 0));
    XmlPart part(text, partName);
    part.enterRoot(u"Relationships");
    QXmlStreamReader& xml = part.xml();
    QList<PackageRelationship> relationships;
    while (part.nextChild()) {
        if (xml.name() == u"Relationship") {
            const QXmlStreamAttributes attributes = xml.attributes();
            PackageRelationship relationship { attributes.value("Id"_L1).toString(),
                attributes.value("Type"_L1).toString(), QString(),
                attributes.value("TargetMode"_L1).compare(u"External", Qt::CaseInsensitive) == 0 };
            if (!relationship.external)
                relationship.target = resolvePart(folder, attributes.value("Target"_L1).toString());
            relationships << relationship;
        }
        // Moves to the element's end, whatever its name, so that nextChild goes on with its
        // sibling.
        xml.skipCurrentElement();
    }
    return relationships;
}
