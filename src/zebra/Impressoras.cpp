/*
 * Lists the installed printers through Qt and locates a printer by name.
 */
#include "zebra/Impressoras.h"

#include <QPrinterInfo>

QStringList Impressoras::instaladas()
{
    return QPrinterInfo::availablePrinterNames();
}

int Impressoras::indiceAtual(const QStringList& instaladas)
{
    const QString padrao = QPrinterInfo::defaultPrinterName();
    // This gives -1 when there is no default printer or it is not in the list; this lookup is
    // case-sensitive, unlike indiceDe.
    return padrao.isEmpty() ? -1 : int(instaladas.indexOf(padrao));
}

int Impressoras::indiceDe(const QStringList& lista, const QString& nome)
{
    for (int i = 0; i < lista.size(); ++i)
        if (lista[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Impressoras::ImpressoraExiste(const QString& nome)
{
    return indiceDe(instaladas(), nome) >= 0;
}
