#include "XmlPart.h"

#include "core/Error.h"

XmlPart::XmlPart(const QByteArray& bytes, const QString& name)
    : m_xml(bytes)
    , m_name(name)
{ }

void XmlPart::malformed() const
{
    throw Error(QStringLiteral("skoroszyt jest uszkodzony: część „%1” nie jest poprawnym XML "
                               "(wiersz %2, znak %3)")
                    .arg(m_name)
                    .arg(m_xml.lineNumber())
                    .arg(m_xml.columnNumber()));
}

void XmlPart::notExpected(const QString& what) const
{
    throw Error(
        QStringLiteral("skoroszyt jest uszkodzony: część „%1” nie zawiera %2").arg(m_name, what));
}

void XmlPart::check() const
{
    if (m_xml.hasError())
        malformed();
}

void XmlPart::enterRoot(QStringView localName)
{
    if (!m_xml.readNextStartElement())
        malformed();
    if (m_xml.name() != localName)
        notExpected(QStringLiteral("oczekiwanego elementu <%1>").arg(localName));
}

bool XmlPart::nextChild()
{
    const bool found = m_xml.readNextStartElement();
    check();
    return found;
}

QString XmlPart::elementText()
{
    const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
    check();
    return text;
}
