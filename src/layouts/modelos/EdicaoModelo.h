#pragma once

#include "layouts/modelos/ConjuntoModelos.h"
#include "layouts/modelos/ModeloLayout.h"

#include <QString>
#include <QStringList>

// What the model editor does to a model apart from its widgets: the copy made under a new type name, the
// name of its file, and the checks a model passes before it is saved.
namespace EdicaoModelo {

// The layout class (and file name, with ".json") of a model named nome: its letters and digits without
// accents, every other run of characters one "_". Never empty, never a path: no separator, no dot.
QString classeDoNome(const QString& nome);

// A copy of modelo printed under one type, nome: the type entry tipo with its rules, renamed (the model's
// other types stay with the original), the class derived from the name by classeDoNome.
ModeloLayout copia(const ModeloLayout& modelo, int tipo, const QString& nome);

// Every message modelo would get as the file arquivo beside the models in outros (those offered besides
// it): written as it would be saved and read back with every check, then its type names against theirs
// and the Zebra types'. Empty when it can be saved.
QStringList conferir(const ModeloLayout& modelo, const QString& arquivo, const ConjuntoModelos& outros);

} // namespace EdicaoModelo
