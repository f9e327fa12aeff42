#pragma once

#include <QString>

// The OpenDocument namespaces the workbook's reader and writers look for, by their URIs: a
// file may bind them to any prefix.
namespace OdfNamespace {

inline const QString Office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
inline const QString Table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
inline const QString Text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
inline const QString Style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
inline const QString Config = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:config:1.0");
inline const QString Meta = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");
inline const QString Manifest
    = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
inline const QString CalcExt
    = QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

} // namespace OdfNamespace
