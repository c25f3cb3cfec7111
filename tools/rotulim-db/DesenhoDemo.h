#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// Pictures for the demonstration database, drawn here so the project ships no third-party images:
// simple product shapes with the model and colour written under them, and the shop's logo.
namespace DesenhoDemo {
enum class Forma { Tenis, TenisCorrida, Sandalia, Bota, Camiseta, Vestido, Bolsa };

// The file bytes of a product picture; formato is "JPG" or "PNG".
QByteArray produto(Forma forma, const QColor& cor, const QString& legenda, const char* formato);
// The shop's logo as a PNG: black on white, as a thermal printer would print it.
QByteArray logo();
} // namespace DesenhoDemo
