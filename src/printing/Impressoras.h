#pragma once

#include <QString>
#include <QStringList>

// The printers installed on this machine, as the system lists them.
namespace Impressoras {
QStringList instaladas();
// The system's current (default) printer in that list; -1 when there is none.
int indiceAtual(const QStringList& instaladas);
// Names are compared without regard to letter case.
bool ImpressoraExiste(const QString& nome);
int indiceDe(const QStringList& lista, const QString& nome);
} // namespace Impressoras
