#include "printing/Impressoras.h"

#include "printing/ImpressoraCups.h"

#include <QPrinterInfo>

// The toolkit's printer list waits on the spooler without a bound: it is asked only of a spooler that
// answers.
QStringList Impressoras::instaladas()
{
    return ImpressoraCups::responde() ? QPrinterInfo::availablePrinterNames() : QStringList();
}

int Impressoras::indiceAtual(const QStringList& instaladas)
{
    if (instaladas.isEmpty())
        return -1;
    const QString padrao = QPrinterInfo::defaultPrinterName();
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
