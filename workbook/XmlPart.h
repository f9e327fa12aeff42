#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

// One XML part of a workbook being read, with the messages for a part that is not XML or not
// the XML expected.
class XmlPart
{
public:
    XmlPart(const QByteArray& bytes, const QString& name);

    QXmlStreamReader& xml() { return m_xml; }
    const QString& name() const { return m_name; }

    // Moves to the root element; raises when the part is not XML or its root element has
    // another local name (namespaces differ between the forms of a format; callers check those
    // they rely on).
    void enterRoot(QStringView localName);
    // Moves to the next child element of the current element; false at the end of the current
    // element. Raises for malformed XML.
    bool nextChild();
    // The text of the current element, which has no child elements.
    QString elementText();
    // Raises for malformed XML met since the last check.
    void check() const;

    [[noreturn]] void malformed() const;
    [[noreturn]] void notExpected(const QString& what) const;

private:
    QXmlStreamReader m_xml;
    QString m_name;
};
