#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of text written by Windows programs into databases whose columns
// declare no character set (NONE).
namespace Win1252 {
QString decode(const QByteArray& bytes);
// Characters that have no place in the code page become '?'.
QByteArray encode(const QString& text);
} // namespace Win1252
